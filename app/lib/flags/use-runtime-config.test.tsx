import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { RuntimeConfigLoaderOptions } from "./use-runtime-config";

const BASE = "https://api.example.test";
const SESSION = "/runtime-config";
const PUBLIC = "/runtime-config/public";

interface Answer {
  status?: number;
  body: unknown;
}

let answers: Record<string, Answer>;
let fetchMock: ReturnType<typeof vi.fn>;

function reply({ status = 200, body }: Answer) {
  return new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });
}

function ok(config: Record<string, boolean>): Answer {
  return { body: { success: true, data: config } };
}

function calls(path: string) {
  return fetchMock.mock.calls.filter(([url]) => new URL(url as string).pathname === path);
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  vi.resetModules();
  answers = { [SESSION]: ok({}), [PUBLIC]: ok({}) };
  fetchMock = vi.fn(async (url: string) => {
    const answer = answers[new URL(url).pathname];
    return answer ? reply(answer) : reply({ status: 404, body: { success: false } });
  });
  vi.stubGlobal("fetch", fetchMock);
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

/** One page load: the modules evaluated again over what local storage holds. */
async function load() {
  const [{ QueryClient, QueryClientProvider }, api, store, loader, version] = await Promise.all([
    import("@tanstack/react-query"),
    import("../api/config"),
    import("./runtime-config-store"),
    import("./use-runtime-config"),
    import("./config-version"),
  ]);
  api.configureApiClient({ baseUrl: BASE, appVersion: "0.3.62" });
  api.setApiToken("session-token");
  const queryClient = new QueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <QueryClientProvider client={queryClient}>{children}</QueryClientProvider>
  );
  const prepare = vi.fn();
  function mount(props: Partial<RuntimeConfigLoaderOptions> = {}) {
    const initialProps: RuntimeConfigLoaderOptions = {
      appVersion: "0.3.62",
      clientType: "web",
      signedIn: true,
      enabled: true,
      prepare,
      ...props,
    };
    return renderHook((p: RuntimeConfigLoaderOptions) => loader.useRuntimeConfig(p), { initialProps, wrapper });
  }
  return { store: store.runtimeConfigStore, mount, prepare, queryClient, applyRuntimeConfigVersion: version.applyRuntimeConfigVersion };
}

/** Lets pending answers and the query library's notifications run without moving the clock. */
async function settle() {
  for (let i = 0; i < 5; i++) await act(() => vi.advanceTimersByTimeAsync(0));
}

async function advance(ms: number) {
  await act(() => vi.advanceTimersByTimeAsync(ms));
  await settle();
}

describe("runtime configuration loader", () => {
  it("applies the public configuration while signed out and the session one after sign-in", async () => {
    answers[PUBLIC] = ok({ enable_ask: true });
    answers[SESSION] = ok({ enable_inbox: true });
    const page = await load();
    const view = page.mount({ signedIn: false, clientType: "macos" });
    await settle();

    const [publicUrl, publicInit] = calls(PUBLIC)[0] as [string, RequestInit];
    expect(new URL(publicUrl).search).toBe("?app_version=0.3.62&client_type=macos");
    expect(new Headers(publicInit.headers).has("Authorization")).toBe(false);
    expect(page.store.getState()).toMatchObject({ config: { enable_ask: true }, hasLoaded: false });

    view.rerender({ appVersion: "0.3.62", clientType: "macos", signedIn: true, enabled: true, prepare: page.prepare });
    await settle();
    const [sessionUrl, sessionInit] = calls(SESSION)[0] as [string, RequestInit];
    expect(new URL(sessionUrl).search).toBe("?app_version=0.3.62");
    expect(new Headers(sessionInit.headers).get("Authorization")).toBe("Bearer session-token");
    expect(page.store.getState()).toMatchObject({ config: { enable_inbox: true }, hasLoaded: true });
    expect(page.prepare).toHaveBeenCalledTimes(2);

    // Signed out again without a reset: the signed-in configuration stays and no public read runs.
    view.rerender({ appVersion: "0.3.62", clientType: "macos", signedIn: false, enabled: true, prepare: page.prepare });
    await advance(300_000);
    expect(calls(PUBLIC)).toHaveLength(1);
    expect(page.store.getState().config).toEqual({ enable_inbox: true });
  });

  it("does not apply an answer cached before it mounted", async () => {
    answers[SESSION] = { status: 500, body: { success: false } };
    const page = await load();
    page.queryClient.setQueryData(["runtime-config", "session"], { enable_ask: true });
    page.mount();
    await settle();
    expect(page.store.getState()).toMatchObject({ config: { enable_ask: false }, hasLoaded: false });
  });

  it("loads nothing while not enabled", async () => {
    const page = await load();
    page.mount({ enabled: false });
    await advance(300_000);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("asks again every 300,000 ms", async () => {
    const page = await load();
    page.mount();
    await settle();
    expect(calls(SESSION)).toHaveLength(1);
    await advance(299_999);
    expect(calls(SESSION)).toHaveLength(1);
    await advance(1);
    expect(calls(SESSION)).toHaveLength(2);
    await advance(300_000);
    expect(calls(SESSION)).toHaveLength(3);
  });

  it.each([401, 403, 404])("does not retry after %i", async (status) => {
    answers[SESSION] = { status, body: { success: false } };
    const page = await load();
    page.mount();
    await advance(60_000);
    expect(calls(SESSION)).toHaveLength(1);
  });

  it("retries a 500 three times, 1, 2 and 4 s apart, and keeps the stored configuration", async () => {
    const first = await load();
    first.store.getState().setConfig({ enable_ask: true });
    vi.resetModules();
    answers[SESSION] = { status: 500, body: { success: false } };
    const page = await load();
    page.mount();
    await settle();
    for (const [wait, expected] of [
      [999, 1],
      [1, 2],
      [1_999, 2],
      [1, 3],
      [4_000, 4],
      [60_000, 4],
    ] as const) {
      await advance(wait);
      expect(calls(SESSION)).toHaveLength(expected);
    }
    expect(page.store.getState()).toMatchObject({ config: { enable_ask: true }, hasLoaded: true });
  });

  it("refetches at once when history sync announces a newer version, and only then", async () => {
    const first = await load();
    first.applyRuntimeConfigVersion(4);
    vi.resetModules();
    const page = await load();
    page.mount();
    await settle();
    expect(calls(SESSION)).toHaveLength(1);
    for (const [announced, expected] of [
      [5, 2],
      [5, 2],
      [3, 2],
      [6, 3],
    ] as const) {
      act(() => page.applyRuntimeConfigVersion(announced));
      await settle();
      expect(calls(SESSION)).toHaveLength(expected);
    }
    expect(page.store.getState().version).toBe(6);
  });

  it("does not refetch on a newer version while signed out", async () => {
    const page = await load();
    page.mount({ signedIn: false });
    await settle();
    act(() => page.applyRuntimeConfigVersion(9));
    await settle();
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it.each([
    [true, { enable_ask: true }],
    [false, {}],
  ])("with dev_tools_enabled %s from the service, keeps overrides %o across a reload", async (devTools, expected) => {
    const first = await load();
    first.store.getState().setConfig({ dev_tools_enabled: true });
    first.store.getState().setOverride("enable_ask", true);
    vi.resetModules();

    answers[SESSION] = ok({ dev_tools_enabled: devTools });
    const second = await load();
    expect(second.store.getState().overrides).toEqual({ enable_ask: true });
    second.mount();
    await settle();
    expect(second.store.getState().overrides).toEqual(expected);
    vi.resetModules();

    const third = await load();
    expect(third.store.getState().overrides).toEqual(expected);
  });
});
