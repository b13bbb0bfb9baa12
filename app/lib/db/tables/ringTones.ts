import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { ringTonesTable } from "../schema/callsAndSounds";
import type { RingTone } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";

const TABLE = ringTonesTable.name;
const ops = tableOperations(TABLE, standardMapping(ringTonesTable, { times: "none" }));

export const syncRingTonesFromAPI = ops.storeMany("syncRingTonesFromAPI");
export const deleteRingTonesBatch = ops.deleteMany("deleteRingTonesBatch");
export const clearRingTones = ops.clearAll("clearRingTones");

export function ringTonesQuery() {
  return database.get<RingTone>(TABLE).query(Q.sortBy("sort_order", Q.asc));
}

/** The tone a platform rings with: its own default, else any default, else the first tone. */
export function defaultRingToneUrl(tones: readonly RingTone[], platform: string): string | null {
  const candidates = tones
    .filter((t) => t.platform === platform || t.platform === "all")
    .sort((a, b) => a.sortOrder - b.sortOrder);
  const pick =
    candidates.find((t) => t.isDefault && t.platform === platform) ?? candidates.find((t) => t.isDefault) ?? candidates[0];
  return pick ? pick.url : null;
}

export async function getDefaultRingToneUrl(platform: string): Promise<string | null> {
  return defaultRingToneUrl(await ringTonesQuery().fetch(), platform);
}
