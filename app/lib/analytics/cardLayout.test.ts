import { describe, expect, it } from "vitest";
import { addCard, DEFAULT_LAYOUT, moveCard, readLayout, removeCard, setCardWidth, type LayoutEntry } from "./cardLayout";

describe("a stored layout read back", () => {
  it.each([
    ["not a list", { team: "full" }, DEFAULT_LAYOUT],
    ["null", null, DEFAULT_LAYOUT],
    ["an empty list stays empty", [], []],
    [
      "an invalid width, a repeat and an unknown id",
      [{ id: "team", width: "wide" }, { id: "team", width: "half" }, { id: "weather", width: "half" }],
      [{ id: "team", width: "full" }],
    ],
    ["entries that are not objects", ["calls", 3, { id: "calls", width: "half" }], [{ id: "calls", width: "half" }]],
  ])("%s", (_case, stored, expected) => expect(readLayout(stored)).toEqual(expected));
});

describe("the layout's operations", () => {
  const ids = (l: LayoutEntry[]) => l.map((e) => e.id);
  const three: LayoutEntry[] = [
    { id: "team", width: "full" },
    { id: "calls", width: "full" },
    { id: "answer_rate", width: "half" },
  ];
  it.each([
    ["down onto the last", "team", "answer_rate", ["calls", "answer_rate", "team"]],
    ["up onto the first", "answer_rate", "team", ["answer_rate", "team", "calls"]],
    ["onto itself", "calls", "calls", ["team", "calls", "answer_rate"]],
    ["onto an id not in the layout", "calls", "messages", ["team", "calls", "answer_rate"]],
    ["a card not in the layout", "messages", "team", ["team", "calls", "answer_rate"]],
  ])("moves %s", (_case, dragged, target, expected) => expect(ids(moveCard(three, dragged, target))).toEqual(expected));

  it("adds at the card's default width unless present, removes and sets a width", () => {
    expect(addCard(three, "by_line").at(-1)).toEqual({ id: "by_line", width: "half" });
    expect(addCard(three, "team")).toEqual(three);
    expect(addCard(three, "weather")).toEqual(three);
    expect(ids(removeCard(three, "calls"))).toEqual(["team", "answer_rate"]);
    expect(setCardWidth(three, "answer_rate", "full")[2]).toEqual({ id: "answer_rate", width: "full" });
  });
});
