// A call's note on the service and in the local `call_notes` table (the
// latest row by `updated_at` for a call log), and the two text rules the
// editors need.
import { Q } from "@nozbe/watermelondb";
import { apiErrorMessage, deleteCallNote, saveCallNote as putCallNote } from "../../../lib/api";
import { database, deleteCallNotesBatch, upsertCallNote, type CallNote } from "../../../lib/db";
import { isServiceRecord } from "../../../lib/db/access/records";
import { callNotesTable } from "../../../lib/db/schema/callsAndSounds";

export type NoteResult<T> = { ok: true; value: T } | { ok: false; error: string };

/** Saves the note's body; the saved note is stored locally before it is handed back. */
export async function saveCallNote(callLogId: string, body: string): Promise<NoteResult<CallNote>> {
  try {
    const reply = await putCallNote(callLogId, { body });
    const data = reply?.data as { note?: unknown } | null | undefined;
    // The note comes as the data itself or under `note`.
    const record = isServiceRecord(data) ? data : data?.note;
    if (!isServiceRecord(record)) return { ok: false, error: "No note returned" };
    const note = await upsertCallNote(record);
    if (!note) return { ok: false, error: "No note returned" };
    return { ok: true, value: note };
  } catch (error) {
    return { ok: false, error: apiErrorMessage(error) ?? "Couldn't save note" };
  }
}

/** Removes the note on the service, then the local row. */
export async function clearCallNote(callLogId: string, noteId: string): Promise<NoteResult<null>> {
  try {
    await deleteCallNote(callLogId);
    await deleteCallNotesBatch([noteId]);
    return { ok: true, value: null };
  } catch (error) {
    return { ok: false, error: apiErrorMessage(error) ?? "Couldn't clear note" };
  }
}

const latestQuery = (callLogId: string) =>
  database.get<CallNote>(callNotesTable.name).query(Q.where("call_log_id", callLogId), Q.sortBy("updated_at", Q.desc), Q.take(1));

export async function readCallNote(callLogId: string): Promise<CallNote | null> {
  const rows = await latestQuery(callLogId).fetch();
  return rows[0] ?? null;
}

/** The latest note of a call log as it changes. */
export function observeCallNote(callLogId: string, listener: (note: CallNote | null) => void): () => void {
  const subscription = latestQuery(callLogId)
    .observeWithColumns(["body", "updated_at"])
    .subscribe((rows) => listener(rows[0] ?? null));
  return () => subscription.unsubscribe();
}

const escapeHtml = (text: string) => text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");

/** Plain text as the editor's HTML: blank-line blocks become paragraphs, single newlines line breaks. */
export function plainTextToHtml(text: string): string {
  return text
    .split(/\n{2,}/)
    .map((block) => `<p>${escapeHtml(block).replace(/\n/g, "<br>")}</p>`)
    .join("");
}

/** Whether the HTML holds no text (tags dropped, non-breaking spaces as spaces). */
export function isEmptyNoteHtml(html: string): boolean {
  return html.replace(/<[^>]*>/g, "").replace(/&nbsp;|\u00a0/g, " ").trim() === "";
}
