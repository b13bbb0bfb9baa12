import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { contactsTable, contactNotesTable } from "../schema/contacts";
import type { Contact, ContactNote } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { findByServerId, upsertOneFromService, type UpsertResult } from "../access/upsert";
import { deleteByServerIds } from "../access/deleteWhere";
import type { ServiceRecord } from "../access/records";
import { backfillCallHistoryContacts, clearCallHistoryContactsByPhone } from "./callHistory";

const TABLE = contactsTable.name;
const contacts = tableOperations(TABLE, standardMapping(contactsTable, { times: "stamp" }));

/** Stores contacts, then puts their copies on the call rows of their numbers. */
export async function syncContactsFromAPI(records: readonly ServiceRecord[]): Promise<UpsertResult> {
  const result = await contacts.storeMany("syncContactsFromAPI")(records);
  await backfillCallHistoryContacts(records);
  return result;
}

/** Deletes contacts, then removes their copies from the call rows of their numbers. */
export async function deleteContactsBatch(serverIds: readonly string[]): Promise<number> {
  const ids = serverIds.filter((id) => typeof id === "string" && id !== "");
  if (ids.length === 0) return 0;
  const doomed = await database.get<Contact>(TABLE).query(Q.where("server_id", Q.oneOf(ids))).fetch();
  const numbers = doomed.map((c) => c.phoneE164).filter((n) => n !== "");
  const count = await deleteByServerIds(TABLE, "deleteContactsBatch", ids);
  await clearCallHistoryContactsByPhone(numbers);
  return count;
}

export const deleteContactsByTeam = contacts.deleteByScope("deleteContactsByTeam", "team_id");
export const clearAllContacts = contacts.clearAll("clearAllContacts");

/** Stores one contact and returns its row. */
export async function upsertContact(record: ServiceRecord): Promise<Contact> {
  await syncContactsFromAPI([record]);
  const row = await findContactByServerId(record.id);
  if (!row) throw new Error("Failed to create contact");
  return row;
}

export function findContactByServerId(serverId: string): Promise<Contact | null> {
  return findByServerId<Contact>(TABLE, serverId);
}

const notes = tableOperations(contactNotesTable.name, standardMapping(contactNotesTable, { times: "date" }));
export const syncContactNotesFromAPI = notes.storeMany("syncContactNotesFromAPI");
export const deleteContactNotesBatch = notes.deleteMany("deleteContactNotesBatch");
export const deleteContactNotesByTeam = notes.deleteByScope("deleteContactNotesByTeam", "team_id");
export const clearAllContactNotes = notes.clearAll("clearAllContactNotes");
export function upsertContactNote(record: ServiceRecord): Promise<ContactNote | null> {
  return upsertOneFromService(contactNotesTable.name, "upsertContactNote", record, notes.mapping);
}
