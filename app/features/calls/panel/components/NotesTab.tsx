// The call's shared note: shown read-only through the editor's schema, and
// edited in the rich-text editor. Saving text saves the note; saving an empty
// editor removes the note, or closes without a request when there is none.
import { useEffect, useState } from "react";
import { relativeTimeLabel } from "../../../../lib/sync/relativeTime";
import type { CallNote } from "../../../../lib/db";
import { Avatar } from "../../../../ui/foundations/Avatar";
import { ActionButton } from "../../../../ui/foundations/buttons";
import { error as showErrorToast } from "../../../../ui/foundations/toastStore";
import { RichTextEditor } from "../../../../ui/inputs/RichTextEditor";
import { RichTextView } from "../../../../ui/inputs/RichTextView";
import { clearCallNote, observeCallNote, saveCallNote, type NoteResult } from "../../notes/callNotes";
import { noteSave } from "../model/noteRules";
import type { PeopleDirectory } from "../model/people";

export interface NoteActions {
  save(callLogId: string, body: string): Promise<NoteResult<unknown>>;
  remove(callLogId: string, noteId: string): Promise<NoteResult<unknown>>;
  onError(text: string): void;
}

export const liveNoteActions: NoteActions = {
  save: saveCallNote,
  remove: clearCallNote,
  onError: (text) => showErrorToast(text),
};

function useCallNote(callLogId: string): { note: CallNote | null; loaded: boolean } {
  const [state, setState] = useState<{ key: string; note: CallNote | null } | null>(null);
  useEffect(() => {
    return observeCallNote(callLogId, (note) => setState({ key: callLogId, note }));
  }, [callLogId]);
  return state && state.key === callLogId ? { note: state.note, loaded: true } : { note: null, loaded: false };
}

const editorIds = (note: CallNote): string[] => (Array.isArray(note.editors) ? note.editors.filter((e): e is string => typeof e === "string") : []);

export function NotesTab({ callLogId, people, actions = liveNoteActions, now }: { callLogId: string; people: PeopleDirectory; actions?: NoteActions; now: Date }) {
  const { note, loaded } = useCallNote(callLogId);
  const [draft, setDraft] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (draft === null || saving) return;
    const step = noteSave(draft, note?.serverId ?? null);
    if (step.kind === "nothing") return setDraft(null);
    setSaving(true);
    const result = step.kind === "save" ? await actions.save(callLogId, step.body) : await actions.remove(callLogId, step.noteId);
    setSaving(false);
    if (!result.ok) return actions.onError(result.error);
    setDraft(null);
  };

  if (draft !== null) {
    return (
      <div className="flex flex-col gap-2 p-4" data-note-editing="">
        <RichTextEditor value={draft} onChange={setDraft} minHeight={160} placeholder="What was agreed, and what happens next…" ariaLabel="Call note" />
        <div className="flex justify-end gap-2">
          <ActionButton variant="secondary" onClick={() => setDraft(null)} disabled={saving}>
            Cancel
          </ActionButton>
          <ActionButton onClick={() => void save()} disabled={saving}>
            {saving ? "Saving…" : "Save"}
          </ActionButton>
        </div>
      </div>
    );
  }

  if (!loaded) return null;

  if (!note) {
    return (
      <div className="flex flex-col items-center gap-3 px-4 py-10 text-center">
        <p className="text-[13px] text-fg-subtle">No notes on this call yet.</p>
        <ActionButton variant="secondary" onClick={() => setDraft("")}>
          Write a note
        </ActionButton>
      </div>
    );
  }

  const editors = editorIds(note);
  const editedAt = Number(note.updatedAt) || 0;
  return (
    <div className="flex flex-col gap-3 p-4" data-note="">
      <div className="flex items-center gap-2 text-[12px] text-fg-muted">
        <span className="flex -space-x-1.5" aria-label="Edited by" role="group">
          {editors.map((id) => {
            const user = people.users.get(id);
            return <Avatar key={id} name={user?.name ?? "Teammate"} photoUrl={user?.photoUrl ?? null} teammate size={20} className="ring-2 ring-surface" />;
          })}
        </span>
        <span>Edited {relativeTimeLabel(new Date(editedAt), now)}</span>
        <ActionButton variant="secondary" className="ml-auto h-7" onClick={() => setDraft(note.body)}>
          Edit
        </ActionButton>
      </div>
      <RichTextView html={note.body} ariaLabel="Call note" className="text-fg" />
    </div>
  );
}
