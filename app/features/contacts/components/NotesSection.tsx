import { useState } from "react";
import { Icon } from "../../../ui/icons/Icon";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Tooltip } from "../../../ui/foundations/Tooltip";
import { Menu, MenuItem } from "../../../ui/foundations/Menu";
import { ConfirmDialog } from "../../../ui/foundations/ConfirmDialog";
import { cn } from "../../../ui/foundations/cn";
import { relativeTimeLabel } from "../../../lib/sync/relativeTime";
import { createNote, deleteNote, updateNote } from "../api/contactOperations";
import { attempt } from "../feedback";
import { useContactNotes, type NoteShown } from "../hooks/useNotes";
import { useCurrentUserId, useMembers } from "../hooks/useCurrentUser";
import { isOwnNote, noteTooltip } from "../notes";
import { NoteEditor } from "./NoteEditor";

type Editor = { kind: "new" } | { kind: "edit"; noteId: string } | null;

export function NotesSection({ contactId }: { contactId: string }) {
  const { notes } = useContactNotes(contactId);
  const members = useMembers();
  const userId = useCurrentUserId();
  const [editor, setEditor] = useState<Editor>(null);
  const [doomed, setDoomed] = useState<NoteShown | null>(null);

  return (
    <section className="flex flex-col gap-1.5" aria-label="Notes">
      <div className="flex items-center justify-between px-2">
        <h3 className="text-[13px] font-semibold text-fg">Notes</h3>
        <Tooltip label="Add note">
          <PlainButton aria-label="Add note" className="flex size-6 items-center justify-center rounded-md text-fg-muted hover:bg-hover" onClick={() => setEditor({ kind: "new" })}>
            <Icon name="plus" size={14} />
          </PlainButton>
        </Tooltip>
      </div>
      {notes.length === 0 && editor?.kind !== "new" && <p className="px-2 text-[13px] text-fg-subtle">No notes yet</p>}
      {notes.length > 0 && (
        <ul className={cn("flex flex-col", notes.length > 5 && "max-h-[200px] overflow-y-auto")}>
          {notes.map((note) =>
            editor?.kind === "edit" && editor.noteId === note.id ? (
              <li key={note.id}>
                <NoteEditor
                  initial={{ title: note.title, body: note.body }}
                  submitLabel="Save"
                  onCancel={() => setEditor(null)}
                  onSubmit={(text) => attempt(() => updateNote(contactId, note.id, text), "Couldn't save note")}
                />
              </li>
            ) : (
              <NoteRow
                key={note.id}
                note={note}
                tooltip={noteTooltip(note, members)}
                own={isOwnNote(note, userId)}
                onEdit={() => setEditor({ kind: "edit", noteId: note.id })}
                onDelete={() => setDoomed(note)}
              />
            ),
          )}
        </ul>
      )}
      {editor?.kind === "new" && (
        <NoteEditor submitLabel="Add" onCancel={() => setEditor(null)} onSubmit={(text) => attempt(() => createNote(contactId, text), "Couldn't add note")} />
      )}
      <ConfirmDialog
        open={doomed !== null}
        onOpenChange={(open) => !open && setDoomed(null)}
        title="Delete note"
        message="This note will be removed for everyone on the team."
        confirmLabel="Delete note"
        busyLabel="Deleting…"
        destructive
        onConfirm={() => (doomed ? attempt(() => deleteNote(contactId, doomed.id), "Couldn't delete note") : Promise.resolve(true))}
      />
    </section>
  );
}

function NoteRow({ note, tooltip, own, onEdit, onDelete }: { note: NoteShown; tooltip: string; own: boolean; onEdit: () => void; onDelete: () => void }) {
  const label = (
    <span className="flex min-w-0 flex-1 items-center gap-2">
      <Icon name="note" size={15} className="shrink-0 text-fg-muted" />
      <span className="truncate text-[13px] text-fg">{note.title ?? note.body}</span>
    </span>
  );
  const time = (
    <span className="shrink-0 text-[12px] text-fg-subtle">
      {note.editedAt ? "Edited " : ""}
      {relativeTimeLabel(note.at)}
    </span>
  );
  return (
    <li className="group flex min-h-8 items-center gap-2 rounded-md px-2 hover:bg-hover">
      <Tooltip label={tooltip} size="prose">
        {own ? (
          <PlainButton className="flex min-w-0 flex-1 items-center text-left" onClick={onEdit} aria-label={`Edit note ${note.title ?? note.body}`}>
            {label}
          </PlainButton>
        ) : (
          <span className="flex min-w-0 flex-1" tabIndex={0}>
            {label}
          </span>
        )}
      </Tooltip>
      {time}
      {own && (
        <Menu
          align="end"
          width="narrow"
          trigger={
            <PlainButton aria-label="Note options" className="flex size-6 shrink-0 items-center justify-center rounded-md text-fg-muted hover:bg-sunken">
              <Icon name="moreHorizontal" size={14} />
            </PlainButton>
          }
        >
          <MenuItem icon={<Icon name="pencil" size={14} />} onSelect={onEdit}>
            Edit
          </MenuItem>
          <MenuItem icon={<Icon name="trash" size={14} />} tone="destructive" onSelect={onDelete}>
            Delete
          </MenuItem>
        </Menu>
      )}
    </li>
  );
}
