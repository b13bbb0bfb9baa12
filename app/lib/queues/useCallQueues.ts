// The team's call queues as the local database holds them (history sync fills it).
import { useMemo } from "react";
import { createTableStore, useTableStore, type CallQueue } from "../db";
import { callQueuesTable } from "../db/schema/callsAndSounds";

export interface QueueSummary {
  id: string;
  name: string;
  emoji: string;
  distribution: string;
  memberUserIds: string[];
}

const queuesStore = createTableStore<CallQueue>(callQueuesTable.name, ["name", "emoji", "distribution", "member_user_ids"]);

/** Every queue, sorted by name (case-insensitive). */
export function useCallQueues(): { queues: QueueSummary[]; loaded: boolean } {
  const { records, loaded } = useTableStore(queuesStore);
  const queues = useMemo(
    () =>
      records
        .map((q) => ({ id: q.serverId, name: q.name ?? "", emoji: q.emoji || "🎧", distribution: q.distribution ?? "", memberUserIds: Array.isArray(q.memberUserIds) ? q.memberUserIds : [] }))
        .sort((a, b) => a.name.localeCompare(b.name, undefined, { sensitivity: "base" })),
    [records],
  );
  return { queues, loaded };
}
