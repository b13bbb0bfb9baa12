// The reports of the page's filter, read once per filter from the local
// database as raw rows (building a model per row stalls at 50,000 calls) and
// cached for a minute. The database answers on the main thread, so each read
// and each slice of the tally is a task of its own: the page stays
// responsive while a year of calls is counted.
import { Q } from "@nozbe/watermelondb";
import { keepPreviousData, useQuery, useQueryClient } from "@tanstack/react-query";
import { useEffect } from "react";
import { syncStatus } from "../../../lib/sync/syncStatus";
import { database } from "../../../lib/db";
import { filterToConditions, type CallFilter } from "../../../lib/calls";
import { bucketsOf, buildMessageReport, callTally, latestOutgoing, rangeOf, type CallReport, type MessageReport, type RawCall, type RawMessage } from "../../../lib/analytics";
import { yieldToPage } from "../../../lib/time/yieldToPage";

/** Calls tallied per task. */
export const TALLY_SLICE = 5_000;

export const REPORT_STALE_MS = 60_000;
export const analyticsKeys = {
  calls: (filter: CallFilter) => ["analytics", "calls", filter] as const,
  messages: (filter: CallFilter) => ["analytics", "messages", filter] as const,
};

export async function readCallReport(filter: CallFilter): Promise<CallReport> {
  const now = new Date();
  const range = rangeOf(filter, now);
  const buckets = bucketsOf(range);
  const calls = database.get("call_history");
  await yieldToPage();
  const rows = (await calls.query(...filterToConditions(filter, now)).unsafeFetchRaw()) as RawCall[];
  await yieldToPage();
  // Every stored call to a number counts as ringing it back, whatever the
  // filter shows; only one after the report's first bucket can follow a
  // missed call the report counts.
  const since = Math.min(range.from, buckets[0]?.start ?? range.from);
  const outgoing = (await calls.query(Q.where("direction", "outgoing"), Q.where("created_at", Q.gte(since))).unsafeFetchRaw()) as RawCall[];
  await yieldToPage();
  const tally = callTally(range, buckets, latestOutgoing(outgoing));
  for (let from = 0; from < rows.length; from += TALLY_SLICE) {
    if (from > 0) await yieldToPage();
    tally.add(rows, from, Math.min(rows.length, from + TALLY_SLICE));
  }
  return tally.finish();
}

export async function readMessageReport(filter: CallFilter): Promise<MessageReport> {
  const range = rangeOf(filter, new Date());
  await yieldToPage();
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
