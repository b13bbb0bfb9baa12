// Answered calls that have not ended, by contact number: their start times.
import { useMemo } from "react";
import { Q, type Model } from "@nozbe/watermelondb";
import { database, useObservableRecords } from "../../../lib/db";
import { serverNow } from "../../../lib/realtime/serverClock";
import { nextWholeSecond } from "../../../lib/time/followChanges";
import { useChangingNow } from "../../../lib/time/useChangingNow";

export function useLiveCalls(): ReadonlyMap<string, number> {
  const { records } = useObservableRecords<Model>("live-calls", () =>
    database.get<Model>("call_history").query(Q.where("live_since", Q.gt(0))).observeWithColumns(["live_since"]),
  );
  return useMemo(() => {
    const map = new Map<string, number>();
    for (const r of records) {
      const e164 = r._getRaw("phone_e164");
      const since = r._getRaw("live_since") as number;
      if (typeof e164 === "string" && e164 && since > (map.get(e164) ?? 0)) map.set(e164, since);
    }
    return map;
  }, [records]);
}

/** "mm:ss" since the start. */
export function callTimer(sinceMs: number, nowMs: number): string {
  const total = Math.max(0, Math.floor((nowMs - sinceMs) / 1000));
  const two = (n: number) => String(n).padStart(2, "0");
  return `${two(Math.floor(total / 60))}:${two(total % 60)}`;
}

/** The time now, on the service's clock when it is known. */
export const serviceClock = (): number => serverNow() ?? Date.now();

/** The time a live call's "mm:ss" is drawn at: renewed on each whole second of the clock, none without a call. */
export function useCallClock(since: number | undefined): number {
  return useChangingNow(serviceClock, since === undefined ? null : nextWholeSecond);
}
