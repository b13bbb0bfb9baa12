// The reports of the page's filter, read once per filter from the local
// database as raw rows (building a model per row stalls at 50,000 calls) and
// cached for a minute.
import { Q } from "@nozbe/watermelondb";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { syncStatus } from "../../../lib/sync/syncStatus";
import { database } from "../../../lib/db";
import { filterToConditions, type CallFilter } from "../../../lib/calls";
import { bucketsOf, buildCallReport, buildMessageReport, latestOutgoing, rangeOf, type CallReport, type MessageReport, type RawCall, type RawMessage } from "../../../lib/analytics";

export const REPORT_STALE_MS = 60_000;
export const analyticsKeys = {
  calls: (filter: CallFilter) => ["analytics", "calls", filter] as const,
  messages: (filter: CallFilter) => ["analytics", "messages", filter] as const,
};

export async function readCallReport(filter: CallFilter): Promise<CallReport> {
  const now = new Date();
  const range = rangeOf(filter, now);
  const calls = database.get("call_history");
  const [rows, outgoing] = await Promise.all([
    calls.query(...filterToConditions(filter, now)).unsafeFetchRaw() as Promise<RawCall[]>,
    // Every stored call to a number counts as ringing it back, whatever the filter shows.
    calls.query(Q.where("direction", "outgoing")).unsafeFetchRaw() as Promise<RawCall[]>,
  ]);
  return buildCallReport(rows, range, bucketsOf(range), latestOutgoing(outgoing));
}

export async function readMessageReport(filter: CallFilter): Promise<MessageReport> {
  const range = rangeOf(filter, new Date());
  const rows = (await database
    .get("sms_messages")
    .query(Q.where("created_at", Q.gte(range.from)), Q.where("created_at", Q.lt(range.to)))
    .unsafeFetchRaw()) as RawMessage[];
  return buildMessageReport(rows, range, bucketsOf(range));
}

/** Reports read while history sync was still catching up are read again once it is live. */
function useRereadWhenCaughtUp() {
  const client = useQueryClient();
  useEffect(() => {
    let behind = syncStatus.get().phase !== "live";
    return syncStatus.subscribe((status) => {
      if (status.phase === "live" && behind) void client.invalidateQueries({ queryKey: ["analytics"] });
      behind = status.phase !== "live";
    });
  }, [client]);
}

export function useReports(filter: CallFilter) {
  useRereadWhenCaughtUp();
  const calls = useQuery({ queryKey: analyticsKeys.calls(filter), queryFn: () => readCallReport(filter), staleTime: REPORT_STALE_MS, placeholderData: keepPreviousData, retry: false });
  const messages = useQuery({ queryKey: analyticsKeys.messages(filter), queryFn: () => readMessageReport(filter), staleTime: REPORT_STALE_MS, placeholderData: keepPreviousData, retry: false });
  return { calls: calls.data ?? null, messages: messages.data ?? null, loading: calls.isPending || messages.isPending };
}
