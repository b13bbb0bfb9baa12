import { beforeEach, describe, expect, it } from "vitest";
import { conversationPickStore, pickIn } from "./conversationPickStore";

describe("picking", () => {
  const visible = ["a", "b", "c", "d", "e"];
  it.each([
    ["a plain pick toggles and anchors", { ids: [], anchor: null }, "b", false, { ids: ["b"], anchor: "b" }],
    ["a second plain pick of the same row unpicks it", { ids: ["b"], anchor: "b" }, "b", false, { ids: [], anchor: "b" }],
    ["shift with no anchor toggles alone", { ids: [], anchor: null }, "c", true, { ids: ["c"], anchor: "c" }],
    ["shift with a hidden anchor toggles alone", { ids: ["z"], anchor: "z" }, "c", true, { ids: ["z", "c"], anchor: "c" }],
    ["shift on the anchor toggles it", { ids: ["b"], anchor: "b" }, "b", true, { ids: [], anchor: "b" }],
    ["shift adds the range downwards, anchor kept", { ids: ["b"], anchor: "b" }, "d", true, { ids: ["b", "c", "d"], anchor: "b" }],
    ["shift adds the range upwards without duplicates", { ids: ["d", "b"], anchor: "d" }, "a", true, { ids: ["d", "b", "a", "c"], anchor: "d" }],
  ])("%s", (_name, state, id, shift, expected) => {
    expect(pickIn({ ...state, visible }, id, shift)).toEqual(expected);
  });

  beforeEach(() => conversationPickStore.getState().exit());

  it("entering and leaving clear the picks; the visible list is replaced only when it differs", () => {
    const store = conversationPickStore.getState();
    store.enter();
    store.setVisible(visible);
    const first = conversationPickStore.getState().visible;
    store.setVisible([...visible]);
    expect(conversationPickStore.getState().visible).toBe(first);
    conversationPickStore.getState().pick("a", false);
    conversationPickStore.getState().pick("c", true);
    expect(conversationPickStore.getState().ids).toEqual(["a", "b", "c"]);
    conversationPickStore.getState().exit();
    expect(conversationPickStore.getState()).toMatchObject({ active: false, ids: [], anchor: null });
  });
});
