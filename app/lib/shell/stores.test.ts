import { beforeEach, describe, expect, it, vi } from "vitest";

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
});

describe("shell settings stores", () => {
  it.each([
    ["appearanceStore", "quillmere-appearance", { appearance: "system" }],
    ["cornerPopupStore", "quillmere-corner-popup", { on: true }],
  ] as const)("%s starts from its default under %s", async (store, key, initial) => {
    const stores = await import("./stores");
    expect(stores[store].getState()).toMatchObject(initial);
    expect(localStorage.getItem(key)).toBeNull();
  });

  it("persist the chosen values", async () => {
    const { appearanceStore, cornerPopupStore } = await import("./stores");
    appearanceStore.getState().setAppearance("dark");
    cornerPopupStore.getState().setOn(false);
    expect(JSON.parse(localStorage.getItem("quillmere-appearance")!)).toEqual({ state: { appearance: "dark" }, version: 0 });
    expect(JSON.parse(localStorage.getItem("quillmere-corner-popup")!)).toEqual({ state: { on: false }, version: 0 });
  });
});
