// Per-device seen times: one row per key in `conversation_seen`, plus the
// baseline row written the first time the home opens on this device.
import { Q, type Model } from "@nozbe/watermelondb";
import { database, type ConversationSeen } from "../../../lib/db";
import { logger } from "../../../lib/log";

export const BASELINE_KEY = "__baseline__";
const TABLE = "conversation_seen";
const log = logger.child({ module: "ConversationSeen" });

async function rowOf(key: string): Promise<ConversationSeen | null> {
  const rows = await database.get<ConversationSeen>(TABLE).query(Q.where("phone_e164", key), Q.take(1)).fetch();
  return rows[0] ?? null;
}

function create(key: string, time: number): Promise<Model> {
  return database.get<ConversationSeen>(TABLE).create((row) => {
    row._setRaw("phone_e164", key);
    row._setRaw("last_seen_at", time);
  });
}

/** Writes the baseline once; an existing one is never moved. */
export async function setSeenBaseline(now: number): Promise<void> {
  try {
    await database.write(async () => {
      if (!(await rowOf(BASELINE_KEY))) await create(BASELINE_KEY, now);
    }, "setSeenBaseline");
  } catch (error) {
    log.warn({ error }, "Failed to set conversation seen baseline");
  }
}

/** Raises the key's seen time to `time` (never lowers it); read and create happen in one write. */
export async function markSeen(key: string, time: number): Promise<void> {
  if (!key || key === BASELINE_KEY || !Number.isFinite(time)) return;
  try {
    await database.write(async () => {
      const row = await rowOf(key);
      if (!row) await create(key, time);
      else if ((row.lastSeenAt ?? 0) < time) await row.update((r) => r._setRaw("last_seen_at", time));
    }, "markSeen");
  } catch (error) {
    log.warn({ error, key }, "Failed to mark seen");
  }
}

/** The key's seen time, else the baseline, else null. */
export async function readSeen(key: string): Promise<number | null> {
  const row = await rowOf(key);
  if (row) return row.lastSeenAt;
  return readBaseline();
}

export async function readBaseline(): Promise<number | null> {
  return (await rowOf(BASELINE_KEY))?.lastSeenAt ?? null;
}
