// The seen snapshot: every key's seen time and the baseline, kept live.
import { useMemo } from "react";
import { createTableStore, useTableStore, type ConversationSeen } from "../../../lib/db";
import { BASELINE_KEY } from "./seen";

export interface SeenSnapshot {
  baseline: number | null;
  times: ReadonlyMap<string, number>;
  isUnread(key: string, time: number | null | undefined): boolean;
}

/** Nothing is unread without a baseline; else an item is unread when later than its key's time (or the baseline). */
export function seenSnapshotOf(rows: readonly { key: string; at: number }[]): SeenSnapshot {
  const times = new Map<string, number>();
  let baseline: number | null = null;
  for (const { key, at } of rows) {
    if (key === BASELINE_KEY) baseline = at;
    else times.set(key, Math.max(at, times.get(key) ?? -Infinity));
  }
  return {
    baseline,
    times,
    isUnread(key, time) {
      if (baseline === null || time === null || time === undefined || !Number.isFinite(time)) return false;
      const seen = times.get(key);
      return time > (seen ?? baseline);
    },
  };
}

const seenStore = createTableStore<ConversationSeen>("conversation_seen", ["last_seen_at"]);

export function useSeenSnapshot(): SeenSnapshot {
  const { records } = useTableStore(seenStore);
  return useMemo(() => seenSnapshotOf(records.map((r) => ({ key: r.phoneE164, at: r.lastSeenAt }))), [records]);
}
