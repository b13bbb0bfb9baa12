// The seen baseline is written when the signed-in home first opens on this
// device, at the service's time: a device clock that runs fast would hide new
// messages, a slow one would revive old ones.
import { useEffect } from "react";
import { serverNow } from "../../../lib/realtime/serverClock";
import { readBaseline, setSeenBaseline } from "./seen";

export const BASELINE_POLL_MS = 250;

export interface BaselineDeps {
  now: () => number | null;
  setTimer: (run: () => void, ms: number) => unknown;
  clearTimer: (timer: unknown) => void;
}

const defaults: BaselineDeps = {
  now: serverNow,
  setTimer: (run, ms) => setTimeout(run, ms),
  clearTimer: (t) => clearTimeout(t as ReturnType<typeof setTimeout>),
};

/** Waits for the first service-time sample, then writes the baseline (unless one exists). Answers the stop. */
export function recordSeenBaseline(deps: BaselineDeps = defaults): () => void {
  let stopped = false;
  let timer: unknown = null;
  const attempt = () => {
    if (stopped) return;
    const now = deps.now();
    if (now === null) {
      timer = deps.setTimer(attempt, BASELINE_POLL_MS);
      return;
    }
    void setSeenBaseline(now);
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
