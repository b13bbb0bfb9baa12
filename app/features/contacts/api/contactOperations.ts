// The service's contact and note operations with their local effects: the
// local database changes only after the service said yes, and always with
// the record it returned.
import {
  createContactNote,
  createTeamContact,
  deleteContactNote,
  deleteTeamContact,
  deleteTeamContacts,
  listTeamContacts,
  updateContactNote,
  updateTeamContact,
} from "../../../lib/api";
import {
  deleteContactNotesBatch,
  deleteContactsBatch,
  syncContactsFromAPI,
  upsertContact,
  upsertContactNote,
  type ServiceRecord,
} from "../../../lib/db";
import { isServiceRecord } from "../../../lib/db/access/records";

export type ContactFieldName =
  | "phone_e164"
  | "email"
  | "website"
  | "company"
  | "job_title"
  | "address_street"
  | "address_city"
  | "address_state"
  | "address_postal_code"
  | "address_country";

export interface NewContact {
  first_name: string;
  last_name: string;
  phone_e164: string;
  email?: string;
  website?: string;
  company?: string;
  job_title?: string;
  address_street?: string;
  address_city?: string;
  address_state?: string;
  address_postal_code?: string;
  address_country?: string;
}

export type ContactChanges = Partial<Record<ContactFieldName, string | null>>;

export interface NoteText {
  title: string | null;
  body: string;
}

function recordOf(data: unknown, failure: string): ServiceRecord {
  if (!isServiceRecord(data)) throw new Error(failure);
  return data;
}

/** Reads every page of the team's contacts (following the answers' anchors) and stores them. */
export async function refreshContacts(): Promise<number> {
  let anchor: string | undefined;
  const seen = new Set<string>();
  let stored = 0;
  for (;;) {
    const reply = await listTeamContacts<{ contacts?: unknown; next_anchor?: unknown; anchor?: unknown }>(undefined, anchor);
    const data = reply.data ?? {};
    const records = Array.isArray(data.contacts) ? data.contacts.filter(isServiceRecord) : [];
    if (records.length > 0) await syncContactsFromAPI(records);
    stored += records.length;
    const next = typeof data.next_anchor === "string" ? data.next_anchor : typeof data.anchor === "string" ? data.anchor : "";
    // An anchor met before would read the same pages again.
    if (next === "" || seen.has(next)) return stored;
    seen.add(next);
    anchor = next;
  }
}

/** Creates a contact and answers its id. */
export async function createContact(fields: NewContact): Promise<string> {
  const reply = await createTeamContact(fields);
  const record = recordOf(reply.data, "No contact returned");
  await upsertContact(record);
  return record.id;
}

/** Sends only the changed fields. */
export async function updateContact(contactId: string, changes: ContactChanges): Promise<void> {
  const reply = await updateTeamContact(contactId, changes);
  await upsertContact(recordOf(reply.data, "No contact returned"));
}

export async function deleteContact(contactId: string): Promise<void> {
  await deleteTeamContact(contactId);
  await deleteContactsBatch([contactId]);
}

/** Deletes many; answers the count the service reports, else the number of ids sent. */
export async function deleteContacts(ids: readonly string[]): Promise<number> {
  const reply = await deleteTeamContacts<{ deleted?: unknown }>({ ids: [...ids] });
  await deleteContactsBatch(ids);
  const deleted = reply.data?.deleted;
  return typeof deleted === "number" && Number.isFinite(deleted) ? deleted : ids.length;
}

/** The note's title trimmed (null when blank) and its body trimmed. */
export function noteBody({ title, body }: NoteText): NoteText {
  const t = (title ?? "").trim();
  return { title: t === "" ? null : t, body: body.trim() };
}

export async function createNote(contactId: string, note: NoteText): Promise<void> {
  const reply = await createContactNote(contactId, noteBody(note));
  await upsertContactNote(recordOf(reply.data, "No note returned"));
}

export async function updateNote(contactId: string, noteId: string, note: NoteText): Promise<void> {
  const reply = await updateContactNote(contactId, noteId, noteBody(note));
  await upsertContactNote(recordOf(reply.data, "No note returned"));
}

export async function deleteNote(contactId: string, noteId: string): Promise<void> {
  await deleteContactNote(contactId, noteId);
  await deleteContactNotesBatch([noteId]);
}
