// A clock on screen wakes the page only at the moment what it shows changes,
// and not at all while the page is hidden: when the page shows again it reads
// the time at once and goes on from there.

export interface TickEnv {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  /** Whether the page is hidden (a minimised or closed window, a tab behind another). */
  hidden(): boolean;
  /** Calls `listener` on each change of the page's visibility; returns the unsubscribe. */
  onVisibility(listener: () => void): () => void;
}

// Looked up at each call so that fake timers installed later still apply.
export const pageTickEnv: TickEnv = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  hidden: () => typeof document !== "undefined" && document.visibilityState === "hidden",
  onVisibility(listener) {
    if (typeof document === "undefined") return () => {};
    document.addEventListener("visibilitychange", listener);
    return () => document.removeEventListener("visibilitychange", listener);
  },
};

/**
 * Calls `tick(now)` at each moment `nextChange(now)` names, while the page is
 * shown. `nextChange` gives the time the shown text next changes, or null
 * when it never will. Returns the stop.
 */
export function followChanges(now: () => number, nextChange: (now: number) => number | null, tick: (now: number) => void, env: TickEnv = pageTickEnv): () => void {
  let handle: unknown = null;
  let stopped = false;
  const clear = () => {
    if (handle !== null) env.clearTimeout(handle);
    handle = null;
  };
  const arm = () => {
    clear();
    if (stopped || env.hidden()) return;
    const at = nextChange(now());
    if (at === null) return;
    handle = env.setTimeout(() => {
      handle = null;
      tick(now());
      arm();
    }, Math.max(0, at - now()));
  };
  const off = env.onVisibility(() => {
    if (stopped) return;
    if (!env.hidden()) tick(now());
    arm();
  });
  arm();
  return () => {
    stopped = true;
    clear();
    off();
  };
}

/**
 * When a running count ("mm:ss", "2m 5s") is redrawn: the clock's next whole
 * second, whatever the count started at. Every count on screen (the call
 * window's, the live calls in the lists) then changes in the same frame, so
 * the page is painted once a second however many it shows, each count at most
 * a second late.
 */
export const nextWholeSecond = (now: number): number => (Math.floor(now / 1000) + 1) * 1000;

/** The clock's next whole minute: the same for counts that read in minutes ("1h 3m"). */
export const nextWholeMinute = (now: number): number => (Math.floor(now / 60_000) + 1) * 60_000;
