// The seen baseline is the moment the signed-in home first opened on this
// device, on the service's clock: a device clock that runs fast would hide new
// messages, a slow one would revive old ones. The service's time is known only
// after the first timed ping, seconds later; the baseline is that time less
// what elapsed since the home opened, so what arrived meanwhile stays unread.
import { useEffect } from "react";
import { serverNow } from "../../../lib/realtime/serverClock";
import { readBaseline, setSeenBaseline } from "./seen";

export const BASELINE_POLL_MS = 250;

export interface BaselineDeps {
  /** The service's time, or null while unknown. */
  now: () => number | null;
  /** A steady clock in milliseconds, for the time since the home opened. */
  elapsed: () => number;
  setTimer: (run: () => void, ms: number) => unknown;
  clearTimer: (timer: unknown) => void;
}

const defaults: BaselineDeps = {
  now: serverNow,
  elapsed: () => performance.now(),
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
};

/** Waits for the first service-time sample, then writes the baseline (unless one exists). Answers the stop. */
export function recordSeenBaseline(deps: BaselineDeps = defaults): () => void {
  let stopped = false;
  let timer: unknown = null;
  const openedAt = deps.elapsed();
  const attempt = () => {
    if (stopped) return;
    const now = deps.now();
    if (now === null) {
      timer = deps.setTimer(attempt, BASELINE_POLL_MS);
      return;
    }
    void setSeenBaseline(now - (deps.elapsed() - openedAt));
  };
  void readBaseline().then((existing) => {
    if (existing === null) attempt();
  });
  return () => {
    stopped = true;
    if (timer !== null) deps.clearTimer(timer);
  };
}

/** Called where the signed-in home mounts. */
export function useSeenBaseline(): void {
  useEffect(() => {
    return recordSeenBaseline();
  }, []);
}
