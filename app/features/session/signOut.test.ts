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
      () => {
        seen.push(name);
        const own = overrides[name] as (() => unknown) | undefined;
        return own?.();
      },
    ]),
  ) as unknown as SignOutSteps;
  // The two awaited steps settle on the next turn, so an unawaited one would show.
  const later = (name: string) => () => {
    seen.push(name);
    return new Promise<void>((resolve) => setTimeout(resolve, 0)).then(() => {
      seen.push(`${name}:done`);
    });
  };
  if (!overrides.whenHistorySyncIdle) steps.whenHistorySyncIdle = later("whenHistorySyncIdle");
  if (!overrides.clearSyncCursor) steps.clearSyncCursor = later("clearSyncCursor");
  return { steps, seen };
}

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("local sign-out", () => {
  it("runs every step in order, awaiting the sync wait and the cursor removal", async () => {
    const { steps, seen } = recordingSteps();
    await signOutLocally(steps);
    const expected = ORDER.flatMap((name) =>
      name === "whenHistorySyncIdle" || name === "clearSyncCursor" ? [name, `${name}:done`] : [name],
    );
    expect(seen).toEqual(expected);
  });

  it("goes on after a bounded wait when history sync never settles", async () => {
    vi.useFakeTimers();
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const { steps, seen } = recordingSteps({ whenHistorySyncIdle: () => new Promise<void>(() => {}) });
    let finished = false;
    const signOut = signOutLocally(steps).then(() => {
      finished = true;
    });
    await vi.advanceTimersByTimeAsync(SYNC_IDLE_WAIT_LIMIT_MS - 1);
    expect(seen).toEqual(["stopHistorySync", "whenHistorySyncIdle"]);
    await vi.advanceTimersByTimeAsync(1);
    // The cursor removal that follows settles on its own timer.
    await vi.runAllTimersAsync();
    await signOut;
    expect(finished).toBe(true);
    expect(seen.at(-1)).toBe("clearPostCheckoutMarker");
    expect(String(warn.mock.calls[0]?.[0])).toContain("history sync still busy at sign-out");
  });

  it.each([
    ["rejects", () => Promise.reject(new Error("sync broke"))],
    ["settles", () => Promise.resolve()],
  ])("does not wait out the limit when the sync wait %s", async (_, idle) => {
    vi.useFakeTimers();
    const { steps, seen } = recordingSteps({ whenHistorySyncIdle: idle });
    const signOut = signOutLocally(steps);
    await vi.runAllTimersAsync();
    await signOut;
    expect(seen).toHaveLength(ORDER.length + 1);
    expect(vi.getTimerCount()).toBe(0);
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
