import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const KEY = "quillmere-auth-token";

beforeEach(() => {
  localStorage.clear();
  vi.resetModules();
});

afterEach(() => {
  vi.unstubAllGlobals();
  Reflect.deleteProperty(window, "__QUILLMERE__");
  Reflect.deleteProperty(window, "__QUILLMERE_INTERNALS__");
});

describe("tokenStore outside the shell", () => {
  it("touches only local storage", async () => {
    const { tokenStore } = await import("./token-store");
    expect(tokenStore.get()).toBeNull();
    expect(tokenStore.hasStoredToken()).toBe(false);
    tokenStore.set("t1");
    expect(localStorage.getItem(KEY)).toBe("t1");
    expect(tokenStore.get()).toBe("t1");
    expect(tokenStore.hasStoredToken()).toBe(true);
    tokenStore.clear();
    expect(localStorage.getItem(KEY)).toBeNull();
    expect(Object.keys(localStorage)).toEqual([]);
  });

  it("answers null where local storage is missing", async () => {
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const { tokenStore } = await import("./token-store");
    expect(tokenStore.get()).toBeNull();
    expect(() => tokenStore.set("t")).not.toThrow();
    expect(tokenStore.hasStoredToken()).toBe(false);
    vi.restoreAllMocks();
  });
});

describe("tokenStore inside the shell", () => {
  it("hands the session over and clears it", async () => {
    const invoke = vi.fn(async () => null);
    Object.assign(window, {
      __QUILLMERE_INTERNALS__: {},
      __QUILLMERE__: { core: { invoke }, event: { listen: vi.fn() } },
    });
    vi.stubEnv("VITE_API_BASE_URL", "https://api.example.test/");
    const { tokenStore } = await import("./token-store");
    tokenStore.set("t1");
    tokenStore.clear();
    expect(invoke.mock.calls).toEqual([
      ["set_session", { baseUrl: "https://api.example.test", token: "t1" }],
      ["clear_session", undefined],
    ]);
    vi.unstubAllEnvs();
  });
});

describe("initApiClient", () => {
  it("configures once and signs in with the stored token", async () => {
    localStorage.setItem(KEY, "stored");
    const { initApiClient } = await import("./boot");
    const { apiConfig, getApiToken } = await import("./config");
    initApiClient("https://one.test");
    initApiClient("https://two.test");
    expect(apiConfig.BASE).toBe("https://one.test");
    expect(apiConfig.HEADERS).toEqual({ "X-App-Version": "0.3.62" });
    expect(getApiToken()).toBe("stored");
  });
});
