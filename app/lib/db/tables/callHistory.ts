import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { callHistoryTable } from "../schema/callsAndSounds";
import type { CallHistory } from "../models";
import type { MappingContext } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { deleteWhere } from "../access/deleteWhere";
import { jsonText, serviceTime } from "../access/records";
import { prepareLocalUpdate } from "../access/write";
import { decodeJson } from "../models/jsonRules";
import { transcriptText, type CallLog } from "./callLog";

const TABLE = callHistoryTable.name;

/** The call row's watched columns: what conversation threads re-render on. */
export const CALL_ROW_WATCHED_COLUMNS = [
  "server_contact",
  "missed",
  "duration",
  "recording_url",
  "recordings",
  "participants",
  "summary",
  "transcript",
  "ai_insights_status",
  "call_user_id",
  "transcript_text",
  "live_since",
] as const;

function orNull<T>(value: T | undefined): T | null {
  return value === undefined ? null : value;
}

// `api_created_at` and `local_contact` are not written by the store.
export function callLogMapping(call: CallLog, { now }: MappingContext): Record<string, unknown> {
  const created = serviceTime(call.createdAt) ?? now;
  const callUserId = call.callUser && typeof call.callUser.id === "string" ? call.callUser.id : null;
  return {
    phone_number_id: orNull(call.phoneNumberId),
    direction: call.direction,
    time: call.time,
    created_at: created,
    updated_at: created,
    duration: orNull(call.duration),
    missed: call.missed ?? false,
    outcome: orNull(call.outcome),
    phone_e164: orNull(call.phoneE164),
    from_number_e164: orNull(call.fromNumberE164),
    to_number_e164: orNull(call.toNumberE164),
    formatted_number: orNull(call.formattedNumber),
    recording_url: call.recordingUrl ? call.recordingUrl : null,
    recordings: jsonText(call.recordings),
    participants: jsonText(call.participants),
    is_voicemail: call.isVoicemail ?? false,
    is_ai_handled: call.isAiHandled ?? false,
    summary: orNull(call.summary),
    transcript: jsonText(call.transcript),
    transcript_text: transcriptText(call.transcript),
    ai_insights_status: orNull(call.aiInsightsStatus),
    server_contact: jsonText(call.serverContact),
    call_user: jsonText(call.callUser),
    kind: orNull(call.kind),
    from_user: jsonText(call.fromUser),
    to_user: jsonText(call.toUser),
    conversation_id: orNull(call.conversationId),
    call_user_id: callUserId,
    live_since: orNull(call.liveSince),
    synced_at: now,
  };
}

const ops = tableOperations<CallLog>(TABLE, callLogMapping);

export const syncCallLogsFromAPI = ops.storeMany("syncCallLogsFromAPI");
export const deleteCallLogsBatch = ops.deleteMany("deleteCallLogsBatch");
export const deleteCallLogsByPhoneNumber = ops.deleteByScope("deleteCallLogsByPhoneNumber", "phone_number_id");
export const clearAllCallLogs = ops.clearAll("clearAllCallLogs");

/** Deletes every call between teammates. */
export function deleteInternalCallLogs(): Promise<number> {
  return deleteWhere(TABLE, "deleteInternalCallLogs", [Q.where("kind", "internal")]);
}

export interface ContactCopy {
  id: string;
  first_name: string;
  last_name: string;
  phone_e164: string;
}

function sameCopy(stored: unknown, copy: ContactCopy): boolean {
  if (typeof stored !== "object" || stored === null || Array.isArray(stored)) return false;
  const keys = Object.keys(stored);
  const s = stored as Record<string, unknown>;
  return (
    keys.length === 4 &&
    s.id === copy.id &&
    s.first_name === copy.first_name &&
    s.last_name === copy.last_name &&
    s.phone_e164 === copy.phone_e164
  );
}

/**
 * Puts each contact's copy on the call rows of its number (the last contact
 * of a number wins), skipping rows that already hold exactly that copy. One
 * write; yields the number of rows changed.
 */
export async function backfillCallHistoryContacts(contacts: readonly Record<string, unknown>[]): Promise<number> {
  const byNumber = new Map<string, ContactCopy>();
  for (const c of contacts) {
    if (typeof c.id !== "string" || typeof c.phone_e164 !== "string" || c.phone_e164 === "") continue;
    byNumber.set(c.phone_e164, {
      id: c.id,
      first_name: typeof c.first_name === "string" ? c.first_name : "",
      last_name: typeof c.last_name === "string" ? c.last_name : "",
      phone_e164: c.phone_e164,
    });
  }
  if (byNumber.size === 0) return 0;
  return database.write(async () => {
    const rows = await database.get<CallHistory>(TABLE).query(Q.where("phone_e164", Q.oneOf([...byNumber.keys()]))).fetch();
    const changes = rows.flatMap((row) => {
      const copy = byNumber.get(row.phoneE164 ?? "");
      if (!copy || sameCopy(decodeJson(row._getRaw("server_contact")), copy)) return [];
      return [prepareLocalUpdate(row, { server_contact: JSON.stringify(copy) })];
    });
    if (changes.length > 0) await database.batch(changes);
    return changes.length;
  }, "backfillCallHistoryContacts");
}

/** Removes the contact copy from the call rows of these numbers; yields the count. */
export async function clearCallHistoryContactsByPhone(numbers: readonly string[]): Promise<number> {
  const list = [...new Set(numbers.filter((n) => typeof n === "string" && n !== ""))];
  if (list.length === 0) return 0;
  return database.write(async () => {
    const rows = await database
      .get<CallHistory>(TABLE)
      .query(Q.where("phone_e164", Q.oneOf(list)), Q.where("server_contact", Q.notEq(null)))
      .fetch();
    if (rows.length > 0) await database.batch(rows.map((row) => prepareLocalUpdate(row, { server_contact: null })));
    return rows.length;
  }, "clearCallHistoryContactsByPhone");
}

/** The number of the newest outgoing call, or null. */
export async function getLastOutboundNumber(): Promise<string | null> {
  const [row] = await database
    .get<CallHistory>(TABLE)
    .query(Q.where("direction", "outgoing"), Q.sortBy("created_at", Q.desc), Q.take(1))
    .fetch();
  return row?.phoneE164 ?? null;
}
