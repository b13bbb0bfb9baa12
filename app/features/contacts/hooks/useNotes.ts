import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, observeAllColumns, useObservableRecords, type ContactNote } from "../../../lib/db";
import { contactNotesTable } from "../../../lib/db/schema/contacts";

export interface NoteShown {
  id: string;
  title: string | null;
  body: string;
  authorUserId: string;
  at: Date;
  editedAt: string | null;
}

/** The contact's notes, oldest first. */
export function useContactNotes(contactId: string): { notes: NoteShown[]; loaded: boolean } {
  const { records, loaded } = useObservableRecords(contactId ? `contact_notes:${contactId}` : null, () =>
    observeAllColumns(
      database.get<ContactNote>(contactNotesTable.name).query(Q.where("contact_id", contactId), Q.sortBy("created_at", Q.asc)),
    ),
  );
  const notes = useMemo(
    () =>
      records.map((n) => ({
        id: n.serverId,
        title: n.title ? n.title : null,
        body: n.body ?? "",
        authorUserId: n.authorUserId ?? "",
        at: n.createdAt instanceof Date ? n.createdAt : new Date(n.createdAt as unknown as number),
        editedAt: n.editedAt ? n.editedAt : null,
      })),
    [records],
  );
  return { notes, loaded };
}
