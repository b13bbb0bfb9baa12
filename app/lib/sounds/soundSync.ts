// Reading the team's sound library into the local table, page by page.
import { Q } from "@nozbe/watermelondb";
import { listTeamSounds } from "../api";
import { database, type Sound } from "../db";
import { soundsTable } from "../db/schema/callsAndSounds";
import { isServiceRecord } from "../db/access/records";
import { listIn, replyData, type ServiceReply } from "../db/tables/reply";
import { syncSoundsFromAPI } from "../db/tables/teamMedia";

export const SOUNDS_PAGE = 100;
/** A bound on pages read in one sync, so an anchor the service repeats cannot loop forever. */
const MAX_PAGES = 100;

export type ListSounds = (length: number, anchor: string | undefined) => PromiseLike<ServiceReply>;

const nextAnchor = (data: unknown): string | null => {
  if (!data || typeof data !== "object") return null;
  const d = data as { next_anchor?: unknown; anchor?: unknown };
  const next = d.next_anchor ?? d.anchor;
  return typeof next === "string" && next !== "" ? next : null;
};

/**
 * Lists every page and upserts each sound by server id. Once the whole list
 * has been read, library rows the list no longer holds, and that were stored
 * before the read began, were deleted elsewhere and go too; a sound stored
 * while the read ran (one just added here) stays.
 */
export async function syncTeamSounds(list: ListSounds = (length, anchor) => listTeamSounds(length, anchor), now: () => number = Date.now): Promise<{ totalCount: number; removed: number }> {
  const startedAt = now();
  const seen = new Set<string>();
  let anchor: string | undefined;
  let complete = false;
  for (let page = 0; page < MAX_PAGES; page += 1) {
    const data = replyData(await list(SOUNDS_PAGE, anchor), "Failed to load sounds", { dataRequired: false });
    const records = listIn(data, "voicemails").filter(isServiceRecord);
    await syncSoundsFromAPI(records);
    for (const r of records) if (typeof r.id === "string") seen.add(r.id);
    const next = nextAnchor(data);
    if (!next || next === anchor) {
      complete = next === null;
      break;
    }
    anchor = next;
  }
  let removed = 0;
  if (complete) removed = await dropMissingSounds(seen, startedAt);
  return { totalCount: seen.size, removed };
}

async function dropMissingSounds(seen: ReadonlySet<string>, before: number): Promise<number> {
  return database.write(async () => {
    const rows = await database.get<Sound>(soundsTable.name).query(Q.where("saved", true)).fetch();
    const gone = rows.filter((r) => !seen.has(r.serverId) && (r.syncedAt ?? 0) < before);
    if (gone.length > 0) await database.batch(gone.map((r) => r.prepareDestroyPermanently()));
    return gone.length;
  }, "dropMissingSounds");
}
