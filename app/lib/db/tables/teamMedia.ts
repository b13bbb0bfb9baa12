// Sounds, voicemail set-ups and connected calendars, with their fetch-and-store operations.
import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { soundsTable, voicemailConfigsTable, calendarConnectionsTable } from "../schema/callsAndSounds";
import type { CalendarConnection, Sound, VoicemailConfig } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { findByServerId, upsertOneFromService } from "../access/upsert";
import { isServiceRecord, type ServiceRecord } from "../access/records";
import { listIn, replyData, type ServiceReply } from "./reply";

// --- sounds ---

const sounds = tableOperations(soundsTable.name, standardMapping(soundsTable, { times: "stamp", notWritten: ["is_selected"] }));
export const syncSoundsFromAPI = sounds.storeMany("syncSoundsFromAPI");
export const deleteSoundsBatch = sounds.deleteMany("deleteSoundsBatch");
export const deleteSoundsByTeam = sounds.deleteByScope("deleteSoundsByTeam", "team_id");
export const clearAllSounds = sounds.clearAll("clearAllSounds");

/** Stores one sound and returns its row. */
export async function syncSoundFromAPI(record: ServiceRecord): Promise<Sound> {
  const row = await upsertOneFromService<Sound, ServiceRecord>(soundsTable.name, "syncSoundFromAPI", record, sounds.mapping);
  if (!row) throw new Error("Failed to create sound");
  return row;
}

/** Deletes one sound by service id; fails, changing nothing, when it is not stored. */
export async function deleteSound(id: string): Promise<void> {
  await database.write(async () => {
    const rows = await database.get<Sound>(soundsTable.name).query(Q.where("server_id", id)).fetch();
    if (rows.length === 0) throw new Error(`Sound with id ${id} not found`);
    await database.batch(rows.map((row) => row.prepareDestroyPermanently()));
  }, "deleteSound");
}

export function findSoundByServerId(serverId: string): Promise<Sound | null> {
  return findByServerId<Sound>(soundsTable.name, serverId);
}

/** Fetches the team's sounds (listed under `voicemails`) and stores them. */
export async function fetchAndStoreTeamSounds(
  listTeamSounds: () => PromiseLike<ServiceReply>,
): Promise<{ totalCount: number }> {
  const data = replyData(await listTeamSounds(), "Failed to load sounds", { dataRequired: false });
  const records = listIn(data, "voicemails").filter(isServiceRecord);
  await syncSoundsFromAPI(records);
  return { totalCount: records.length };
}

// --- voicemail configurations ---

const voicemailConfigs = tableOperations(voicemailConfigsTable.name, standardMapping(voicemailConfigsTable, { times: "none" }));
export const syncVoicemailConfigsFromAPI = voicemailConfigs.storeMany("syncVoicemailConfigsFromAPI");
export const deleteVoicemailConfigsBatch = voicemailConfigs.deleteMany("deleteVoicemailConfigsBatch");
export const deleteVoicemailConfigsByTeam = voicemailConfigs.deleteByScope("deleteVoicemailConfigsByTeam", "team_id");
export const clearAllVoicemailConfigs = voicemailConfigs.clearAll("clearAllVoicemailConfigs");

export async function fetchAndStoreVoicemailConfigs(
  listVoicemailConfigs: () => PromiseLike<ServiceReply>,
): Promise<{ totalCount: number }> {
  const data = replyData(await listVoicemailConfigs(), "Failed to load voicemail configs", { dataRequired: false });
  const records = listIn(data, "voicemail_configs").filter(isServiceRecord);
  await syncVoicemailConfigsFromAPI(records);
  return { totalCount: records.length };
}

export function voicemailConfigToService(row: VoicemailConfig) {
  return {
    id: row.serverId,
    team_id: row.teamId,
    name: row.name,
    greeting_sound_id: row.greetingSoundId,
    max_recording_seconds: row.maxRecordingSeconds,
    created_at: row.apiCreatedAt,
    updated_at: row.apiUpdatedAt,
  };
}

// --- calendar connections ---

const calendars = tableOperations(calendarConnectionsTable.name, standardMapping(calendarConnectionsTable, { times: "none" }));
export const syncCalendarConnectionsFromAPI = calendars.storeMany("syncCalendarConnectionsFromAPI");
export const deleteCalendarConnectionsBatch = calendars.deleteMany("deleteCalendarConnectionsBatch");
export const deleteCalendarConnectionsByTeam = calendars.deleteByScope("deleteCalendarConnectionsByTeam", "team_id");
export const clearAllCalendarConnections = calendars.clearAll("clearAllCalendarConnections");

export async function fetchAndStoreCalendars(
  listCalendars: () => PromiseLike<ServiceReply>,
): Promise<{ totalCount: number }> {
  const data = replyData(await listCalendars(), "Failed to load calendars");
  const records = listIn(data, "calendars").filter(isServiceRecord);
  await syncCalendarConnectionsFromAPI(records);
  return { totalCount: records.length };
}

export function calendarConnectionToService(row: CalendarConnection) {
  return {
    id: row.serverId,
    team_id: row.teamId,
    provider: row.provider,
    account_label: row.accountLabel,
    state: row.state,
    state_reason: row.stateReason,
    last_read_at: row.lastReadAt,
    created_at: row.apiCreatedAt,
  };
}
