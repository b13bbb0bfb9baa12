import { Q } from "@nozbe/watermelondb";
import { database, type VoicemailConfig } from "../db";
import { isServiceRecord } from "../db/access/records";
import { voicemailConfigsTable } from "../db/schema/callsAndSounds";
import { listIn, replyData, type ServiceReply } from "../db/tables/reply";
import { syncVoicemailConfigsFromAPI } from "../db/tables/teamMedia";

/**
 * Stores the team's greetings; one the list no longer holds (deleted by a
 * teammate) and stored before the read began goes, so it cannot stay chosen.
 */
export async function refreshGreetings(list: () => PromiseLike<ServiceReply>, now: () => number = Date.now): Promise<{ totalCount: number }> {
  const startedAt = now();
  const data = replyData(await list(), "Failed to load voicemail configs", { dataRequired: false });
  const records = listIn(data, "voicemail_configs").filter(isServiceRecord);
  await syncVoicemailConfigsFromAPI(records);
  const seen = new Set(records.map((r) => String(r.id)));
  await database.write(async () => {
    const rows = await database.get<VoicemailConfig>(voicemailConfigsTable.name).query(Q.where("server_id", Q.notIn([...seen]))).fetch();
    const gone = rows.filter((r) => (r.syncedAt ?? 0) < startedAt);
    if (gone.length > 0) await database.batch(gone.map((r) => r.prepareDestroyPermanently()));
  }, "dropMissingGreetings");
  return { totalCount: records.length };
}
