import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const KEY = "runtime-config-storage";

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
});

afterEach(() => {
  vi.restoreAllMocks();
});

/** A fresh page load: the store module evaluated again over what local storage holds. */
async function load() {
  const { runtimeConfigStore } = await import("./runtime-config-store");
  return runtimeConfigStore;
}

function stored() {
  return JSON.parse(localStorage.getItem(KEY)!);
}

describe("runtime configuration store", () => {
  it("starts from every flag off, nothing loaded, version 0 and no overrides", async () => {
    const state = (await load()).getState();
    expect(Object.values(state.config)).toHaveLength(65);
    expect(Object.values(state.config).every((value) => value === false)).toBe(true);
    expect([state.hasLoaded, state.version, state.overrides]).toEqual([false, 0, {}]);
  });

  it("lets a public configuration in only until a signed-in one has arrived", async () => {
    const store = await load();
    store.getState().applyPublicConfig({ enable_ask: true });
    expect([store.getState().config, store.getState().hasLoaded]).toEqual([{ enable_ask: true }, false]);
    store.getState().setConfig({ enable_inbox: true });
    store.getState().applyPublicConfig({ enable_ask: true });
    expect([store.getState().config, store.getState().hasLoaded]).toEqual([{ enable_inbox: true }, true]);
  });

  it("sets and removes single overrides and clears them all", async () => {
    const store = await load();
    const { setOverride, clearOverrides } = store.getState();
    setOverride("enable_ask", true);
    setOverride("enable_inbox", false);
    setOverride("enable_ask", undefined);
    expect(store.getState().overrides).toEqual({ enable_inbox: false });
    clearOverrides();
    expect(store.getState().overrides).toEqual({});
  });

  it("writes the whole state as {state, version: 0} after every change", async () => {
    const store = await load();
    store.getState().setConfig({ dev_tools_enabled: true });
    store.getState().setVersion(7);
    store.getState().setOverride("enable_ask", true);
    expect(stored()).toEqual({
      state: { config: { dev_tools_enabled: true }, hasLoaded: true, version: 7, overrides: { enable_ask: true } },
      version: 0,
    });
  });

  it("starts a reload from what was stored", async () => {
    const first = await load();
    first.getState().setConfig({ enable_ask: true, dev_tools_enabled: true });
    first.getState().setOverride("enable_inbox", true);
    vi.resetModules();
    const state = (await load()).getState();
    expect([state.config, state.hasLoaded, state.overrides]).toEqual([
      { enable_ask: true, dev_tools_enabled: true },
      true,
      { enable_inbox: true },
    ]);
  });

  it("ignores a stored object of another version, with a console error", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    localStorage.setItem(KEY, JSON.stringify({ state: { config: { enable_ask: true }, hasLoaded: true }, version: 1 }));
    const state = (await load()).getState();
    expect([state.config.enable_ask, state.hasLoaded]).toEqual([false, false]);
    expect(error).toHaveBeenCalled();
  });

  it.each([
    ["its own reset", (store: Awaited<ReturnType<typeof load>>) => store.getState().reset()],
    ["the sign-out reset of every registered store", async () => (await import("../stores/sign-out-reset")).resetRegisteredStores()],
  ])("goes back to the defaults through %s", async (_, reset) => {
    const store = await load();
    store.getState().setConfig({ enable_ask: true });
    store.getState().setVersion(5);
    store.getState().setOverride("enable_inbox", true);
    await reset(store);
    const state = store.getState();
    expect([state.config.enable_ask, state.hasLoaded, state.version, state.overrides]).toEqual([false, false, 0, {}]);
    expect(stored().state.hasLoaded).toBe(false);
  });
});
