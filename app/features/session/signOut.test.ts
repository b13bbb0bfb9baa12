import { afterEach, describe, expect, it, vi } from "vitest";
import { signOutLocally, SYNC_IDLE_WAIT_LIMIT_MS, type SignOutSteps } from "./signOut";

const ORDER: Array<keyof SignOutSteps> = [
  "stopHistorySync",
  "whenHistorySyncIdle",
  "clearTokenStore",
  "clearApiToken",
  "clearSyncCursor",
  "clearCurrentUser",
  "clearQueryCache",
  "resetRuntimeConfig",
  "resetPresence",
  "resetTyping",
  "resetAsk",
  "resetRegisteredStores",
  "clearLocalStorage",
  "resetAudioPreferences",
  "clearPostCheckoutMarker",
];

/** Steps that write their name to `seen` when they start ("…:done" when an awaited one settles). */
function recordingSteps(overrides: Partial<SignOutSteps> = {}) {
  const seen: string[] = [];
  const steps = Object.fromEntries(
    ORDER.map((name) => [
      name,
      (...args: unknown[]) => {
        seen.push(name);
        const own = overrides[name] as ((...a: unknown[]) => unknown) | undefined;
        return own?.(...args);
      },
    ]),
  ) as unknown as SignOutSteps;
  // The awaited steps settle on a later turn, so an unawaited one would show.
  const later = <T,>(name: string, value: T) => () => {
    seen.push(name);
    return new Promise<T>((resolve) => setTimeout(() => resolve(value), 0)).then((result) => {
      seen.push(`${name}:done`);
      return result;
    });
  };
  if (!overrides.stopHistorySync) steps.stopHistorySync = later("stopHistorySync", undefined);
  if (!overrides.whenHistorySyncIdle) steps.whenHistorySyncIdle = later("whenHistorySyncIdle", true);
  if (!overrides.clearSyncCursor) steps.clearSyncCursor = later("clearSyncCursor", undefined);
  return { steps, seen };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("local sign-out", () => {
  it("runs every step in order, awaiting history sync and the cursor removal", async () => {
    const { steps, seen } = recordingSteps();
    await signOutLocally(steps);
    const expected = ORDER.flatMap((name) =>
      ["stopHistorySync", "whenHistorySyncIdle", "clearSyncCursor"].includes(name) ? [name, `${name}:done`] : [name],
    );
    expect(seen).toEqual(expected);
  });

  it("waits for history sync only up to its limit and goes on with a warning", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const idle = vi.fn(async () => false);
    const { steps, seen } = recordingSteps({ whenHistorySyncIdle: idle });
    await signOutLocally(steps);
    expect(idle).toHaveBeenCalledWith(SYNC_IDLE_WAIT_LIMIT_MS);
    expect(seen.at(-1)).toBe("clearPostCheckoutMarker");
    expect(String(warn.mock.calls[0]?.[0])).toContain("history sync still busy at sign-out");
  });

  it("logs a failing cursor removal and finishes the sign-out", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const { steps, seen } = recordingSteps({ clearSyncCursor: () => Promise.reject(new Error("storage gone")) });
    await signOutLocally(steps);
    expect(String(error.mock.calls[0]?.[0])).toContain("Error clearing sync cursor");
    expect(seen.slice(-2)).toEqual(["resetAudioPreferences", "clearPostCheckoutMarker"]);
  });
});

describe("local sign-out with the page's own steps", () => {
  it("leaves no token, user, cached answer or stored key behind", async () => {
    const { tokenStore, getApiToken, setApiToken, queryClient } = await import("../../lib/api");
    const { currentUserStore } = await import("../../lib/stores/current-user-store");
    const { runtimeConfigStore } = await import("../../lib/flags");
    tokenStore.set("tok");
    setApiToken("tok");
    currentUserStore.getState().setUserId("usr_1");
    runtimeConfigStore.getState().setConfig({ enable_dark_mode_web: true });
    queryClient.setQueryData(["x"], 1);
    localStorage.setItem("quillmere-anything", "1");
    sessionStorage.setItem("onboarding.postCheckout", "1");
    sessionStorage.setItem("other", "kept");

    await signOutLocally();

    expect(localStorage.length).toBe(0);
    expect(tokenStore.get()).toBeNull();
    expect(getApiToken()).toBeUndefined();
    expect(currentUserStore.getState().userId).toBeNull();
    expect(runtimeConfigStore.getState().hasLoaded).toBe(false);
    expect(queryClient.getQueryData(["x"])).toBeUndefined();
    expect(sessionStorage.getItem("onboarding.postCheckout")).toBeNull();
    expect(sessionStorage.getItem("other")).toBe("kept");
  });
});
