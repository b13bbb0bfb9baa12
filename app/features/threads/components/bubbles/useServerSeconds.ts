// The service's clock (the page's own while unsampled) for a live call's
// line: renewed on each whole second of the clock, on each whole minute once
// it reads in hours ("1h 3m"), and not at all without a live call.
import { useCallback } from "react";
import { serverNow } from "../../../../lib/realtime/serverClock";
import { nextWholeMinute, nextWholeSecond } from "../../../../lib/time/followChanges";
import { useChangingNow } from "../../../../lib/time/useChangingNow";

const serviceClock = () => serverNow() ?? Date.now();
const HOUR_MS = 3_600_000;

/** When a live line since `since` (see durationText) next reads otherwise. */
export function nextLiveLineChange(since: number, now: number): number {
  return now - since >= HOUR_MS ? nextWholeMinute(now) : nextWholeSecond(now);
}

export function useServerNow(liveSince: number | null): number {
  const next = useCallback((now: number) => (liveSince === null ? null : nextLiveLineChange(liveSince, now)), [liveSince]);
  return useChangingNow(serviceClock, liveSince === null ? null : next);
}
