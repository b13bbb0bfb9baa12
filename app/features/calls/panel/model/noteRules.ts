// What saving the note editor does: text saves the note, an empty editor
// removes the note there is, and with no note there is nothing to send.
import { isEmptyNoteHtml } from "../../notes/callNotes";

export type NoteSave = { kind: "save"; body: string } | { kind: "delete"; noteId: string } | { kind: "nothing" };

export function noteSave(html: string, existingNoteId: string | null): NoteSave {
  if (!isEmptyNoteHtml(html)) return { kind: "save", body: html };
  return existingNoteId ? { kind: "delete", noteId: existingNoteId } : { kind: "nothing" };
}
