// The call's notes, over the whole window: back to the call, the line, the
// save state, a summary of the call and the editor. Changes save by
// themselves 800 ms after the last keystroke, and at once when the panel
// closes.
import { useEffect, useState, useSyncExternalStore, type ReactNode } from "react";
import { PlainButton } from "../../../ui/foundations/buttons";
import { Text } from "../../../ui/foundations/Text";
import { error as showErrorToast } from "../../../ui/foundations/toastStore";
import { Icon } from "../../../ui/icons/Icon";
import { RichTextEditor } from "../../../ui/inputs/RichTextEditor";
import { observeCallNote, saveCallNote } from "../notes/callNotes";
import { NotesAutosave, type AutosaveDeps } from "../notes/notesAutosave";

export interface NotesPanelProps {
  callLogId: string | null;
  lineName: string | null;
  summary: ReactNode;
  onBack(): void;
  deps?: AutosaveDeps;
}

const liveDeps: AutosaveDeps = {
  save: async (callLogId, body) => {
    const result = await saveCallNote(callLogId, body);
    return result.ok ? { ok: true, value: { body: result.value.body, updatedAt: Number(result.value.updatedAt) || 0 } } : result;
  },
  onError: (text) => showErrorToast(text),
};

export function NotesPanel({ callLogId, lineName, summary, onBack, deps = liveDeps }: NotesPanelProps) {
  const [notes] = useState(() => new NotesAutosave(deps));
  const view = useSyncExternalStore(notes.subscribe, notes.getView, notes.getView);

  useEffect(() => {
    notes.setCallLogId(callLogId);
  }, [notes, callLogId]);
  useEffect(() => {
    if (!callLogId) return;
    return observeCallNote(callLogId, (note) => notes.setStored(note ? { body: note.body, updatedAt: Number(note.updatedAt) || 0 } : null));
  }, [notes, callLogId]);
  // Leaving the panel (or the window) saves what waits.
  useEffect(() => () => void notes.flush(), [notes]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.stopPropagation();
      onBack();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [onBack]);

  return (
    <section aria-label="Call notes" className="absolute inset-0 z-10 flex flex-col bg-surface">
      <header className="flex items-center gap-2 border-b border-line px-3 py-2">
        <PlainButton aria-label="Back to the call" onClick={onBack} className="flex size-8 items-center justify-center rounded-md text-fg-muted hover:bg-hover hover:text-fg">
          <Icon name="chevronLeft" size={16} />
        </PlainButton>
        {lineName && <span className="rounded-full bg-sunken px-2.5 py-0.5 text-[12px] text-fg-muted">{lineName}</span>}
        <Text size="caption" className="ml-auto text-fg-subtle" data-note-save-state="">
          {view.saveState ?? ""}
        </Text>
      </header>
      <div className="border-b border-line px-4 py-2">{summary}</div>
      <div className="flex-1 overflow-auto p-3">
        <RichTextEditor value={view.shownBody} onChange={(html) => notes.change(html)} tone="dark" minHeight={200} placeholder="What was agreed, and what happens next…" ariaLabel="Call note" />
      </div>
    </section>
  );
}
