import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function counterStore(name: string, resetOnSignOut = false) {
  const { createPersistedStore } = await import("./persisted-store");
  return createPersistedStore<{ count: number; bump(): void }>(
    name,
    (set) => ({ count: 0, bump: () => set((s) => ({ count: s.count + 1 })) }),
    { resetOnSignOut },
  );
}

describe("persisted stores", () => {
  it("write {state, version: 0} after every change", async () => {
    const store = await counterStore("test-counter");
    store.getState().bump();
    expect(JSON.parse(localStorage.getItem("test-counter")!)).toEqual({ state: { count: 1 }, version: 0 });
  });

  it("read the stored state back at load", async () => {
    localStorage.setItem("test-counter", JSON.stringify({ state: { count: 5 }, version: 0 }));
    const store = await counterStore("test-counter");
    expect(store.getState().count).toBe(5);
  });

  it("ignore a stored object of another version with a console error", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem("test-counter", JSON.stringify({ state: { count: 5 }, version: 3 }));
    const store = await counterStore("test-counter");
    expect(store.getState().count).toBe(0);
    expect(error).toHaveBeenCalled();
  });

  it("keep state in memory when local storage is unavailable", async () => {
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const store = await counterStore("test-counter");
    store.getState().bump();
    expect(store.getState().count).toBe(1);
    const { persistedStorage } = await import("./persisted-storage");
    expect(JSON.parse(persistedStorage.getItem("test-counter") as string)).toEqual({ state: { count: 1 }, version: 0 });
  });

  it("reset at sign-out only when registered", async () => {
    const kept = await counterStore("kept");
    const reset = await counterStore("reset", true);
    kept.getState().bump();
    reset.getState().bump();
    const { resetRegisteredStores } = await import("./sign-out-reset");
    resetRegisteredStores();
    expect([kept.getState().count, reset.getState().count]).toEqual([1, 0]);
    reset.getState().bump();
    expect(reset.getState().count).toBe(1);
  });
});

describe("persisted stores with a sanitising read", () => {
  async function listStore() {
    const { createPersistedStore, storedObject } = await import("./persisted-store");
    return createPersistedStore<{ items: string[]; seeded: boolean }>("test-list", () => ({ items: ["seed"], seeded: true }), {
      sanitize: (stored) => {
        const items = storedObject(stored)?.items;
        return Array.isArray(items) ? { items: items.filter((i): i is string => typeof i === "string") } : {};
      },
    });
  }

  it.each<[string, string | null, string[]]>([
    ["nothing stored keeps the initial state", null, ["seed"]],
    ["a good list is taken", JSON.stringify({ state: { items: ["a", "b"] }, version: 0 }), ["a", "b"]],
    ["text where a list belongs keeps the initial value", JSON.stringify({ state: { items: "a" }, version: 0 }), ["seed"]],
    ["wrong entries are dropped", JSON.stringify({ state: { items: ["a", 1, null] }, version: 0 }), ["a"]],
    ["text that is not JSON keeps the initial state", "{not json", ["seed"]],
    ["a state that is not an object keeps the initial state", JSON.stringify({ state: 5, version: 0 }), ["seed"]],
  ])("%s", async (_name, text, expected) => {
    if (text !== null) localStorage.setItem("test-list", text);
    const store = await listStore();
    expect(store.getState().items).toEqual(expected);
    expect(store.getState().seeded).toBe(true);
  });
});
