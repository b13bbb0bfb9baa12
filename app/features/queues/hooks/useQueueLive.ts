// The live snapshot, polled while the monitor is shown, and the statistics,
// read once per opening. Neither retries; a failed read keeps what was shown.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { getCallQueueLive, getCallQueueStats } from "../../../lib/api";
import { EMPTY_SNAPSHOT, snapshotFrom, statsFrom, type LiveSnapshot, type QueueStats } from "../../../lib/queues";

export const LIVE_POLL_MS = 5000;
const THIRTY_DAYS_MS = 720 * 3_600_000;
let openings = 0;

async function answer(call: () => PromiseLike<{ success?: boolean; message?: string; data?: unknown } | null | undefined>, failure: string) {
  const reply = await call();
  if (!reply?.success) throw new Error(reply?.message || failure);
  return reply.data;
}

export interface QueueLive extends LiveSnapshot {
  /** The last poll failed or went unanswered: what shows may be out of date. */
  behind: boolean;
}

export function useQueueLive(queueId: string): QueueLive {
  const query = useQuery({
    queryKey: ["call-queues", queueId, "live"],
    queryFn: async ({ signal }) => {
      // A poll unanswered by the time the next is due is given up, so one
      // request that never returns cannot stop the polling.
      const call = getCallQueueLive(queueId);
      const timer = setTimeout(() => call.cancel(), LIVE_POLL_MS);
      const abort = () => call.cancel();
      signal.addEventListener("abort", abort);
      try {
        return snapshotFrom(await answer(() => call, "Failed to load the queue"));
      } finally {
        clearTimeout(timer);
        signal.removeEventListener("abort", abort);
      }
    },
    refetchInterval: LIVE_POLL_MS,
    refetchOnWindowFocus: "always",
    retry: false,
  });
  return { ...(query.data ?? EMPTY_SNAPSHOT), behind: query.isError };
}

export const browserZone = (): string => {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC";
  } catch {
    return "UTC";
  }
};

export function useQueueStats(queueId: string): { stats: QueueStats | null; loading: boolean; from: Date; to: Date } {
  // A new opening reads afresh; the same opening never reads again.
  const [opening] = useState(() => ++openings);
  // The range this opening asks for, kept so the chart draws the same days.
  const [range] = useState(() => {
    const to = new Date();
    return { from: new Date(to.getTime() - THIRTY_DAYS_MS), to };
  });
  const query = useQuery({
    queryKey: ["call-queues", queueId, "stats", opening],
    queryFn: async () => statsFrom(await answer(() => getCallQueueStats(queueId, range.from.toISOString(), undefined, browserZone()), "Failed to load statistics")),
    retry: false,
    staleTime: Infinity,
    gcTime: 0,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
  return { stats: query.data ?? null, loading: query.isPending, from: range.from, to: range.to };
}
