// Call notes, queues and desk phones.
import { callNotesTable, callQueuesTable, deskPhonesTable } from "../schema/callsAndSounds";
import type { CallNote, DeskPhone } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { upsertOneFromService } from "../access/upsert";
import type { ServiceRecord } from "../access/records";

const callNotes = tableOperations(callNotesTable.name, standardMapping(callNotesTable, {
  times: "date",
  jsonEmptyListWhenMissing: ["editors"],
}));
export const syncCallNotesFromAPI = callNotes.storeMany("syncCallNotesFromAPI");
export const deleteCallNotesBatch = callNotes.deleteMany("deleteCallNotesBatch");
export const deleteCallNotesByPhoneNumber = callNotes.deleteByScope("deleteCallNotesByPhoneNumber", "phone_number_id");
export const clearAllCallNotes = callNotes.clearAll("clearAllCallNotes");
export function upsertCallNote(record: ServiceRecord): Promise<CallNote | null> {
  return upsertOneFromService(callNotesTable.name, "upsertCallNote", record, callNotes.mapping);
}

// The two lists are stored as given; the model's read rules tidy them.
const callQueues = tableOperations(callQueuesTable.name, standardMapping(callQueuesTable, {
  times: "stamp",
  json: ["member_user_ids", "agents"],
}));
export const syncCallQueuesFromSync = callQueues.storeMany("syncCallQueuesFromSync");
export const deleteCallQueuesBatch = callQueues.deleteMany("deleteCallQueuesBatch");
export const deleteCallQueuesByTeam = callQueues.deleteByScope("deleteCallQueuesByTeam", "team_id");
export const clearAllCallQueues = callQueues.clearAll("clearAllCallQueues");

const deskPhones = tableOperations(deskPhonesTable.name, standardMapping(deskPhonesTable, { times: "date" }));
export const syncDeskPhonesFromAPI = deskPhones.storeMany("syncDeskPhonesFromAPI");
export const deleteDeskPhonesBatch = deskPhones.deleteMany("deleteDeskPhonesBatch");
export const deleteDeskPhonesByTeam = deskPhones.deleteByScope("deleteDeskPhonesByTeam", "team_id");
export const clearAllDeskPhones = deskPhones.clearAll("clearAllDeskPhones");
export function upsertDeskPhone(record: ServiceRecord): Promise<DeskPhone | null> {
  return upsertOneFromService(deskPhonesTable.name, "upsertDeskPhone", record, deskPhones.mapping);
}
