import { useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { TextArea, TextInput } from "../../../ui/foundations/fields";
import type { NoteText } from "../api/contactOperations";

interface NoteEditorProps {
  initial?: NoteText;
  submitLabel: "Add" | "Save";
  onCancel: () => void;
  /** Answers true when the editor may close. */
  onSubmit: (note: NoteText) => Promise<boolean>;
}

export function NoteEditor({ initial, submitLabel, onCancel, onSubmit }: NoteEditorProps) {
  const [title, setTitle] = useState(initial?.title ?? "");
  const [body, setBody] = useState(initial?.body ?? "");
  const [busy, setBusy] = useState(false);
  const canSubmit = body.trim() !== "" && !busy;

  const submit = async () => {
    if (!canSubmit) return;
    setBusy(true);
    let done = false;
    try {
      done = await onSubmit({ title, body });
    } finally {
      setBusy(false);
    }
    if (done) onCancel();
  };

  const keys = (e: React.KeyboardEvent) => {
    if (e.key === "Enter" && !e.shiftKey && !e.nativeEvent.isComposing) {
      e.preventDefault();
      void submit();
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      onCancel();
    }
  };

  return (
    <div className="flex flex-col gap-2 rounded-lg border border-line bg-surface p-2" onKeyDown={keys}>
      <TextInput look="field" autoFocus aria-label="Name (optional)" placeholder="Name (optional)" value={title} onChange={(e) => setTitle(e.target.value)} />
      <TextArea rows={3} className="h-auto text-[13px]" aria-label="Note" placeholder="Write a note…" value={body} onChange={(e) => setBody(e.target.value)} />
      <div className="flex justify-end gap-2">
        <ActionButton variant="secondary" className="h-7" onClick={onCancel} disabled={busy}>
          Cancel
        </ActionButton>
        <ActionButton className="h-7" disabled={!canSubmit} onClick={() => void submit()}>
          {busy ? "Saving…" : submitLabel}
        </ActionButton>
      </div>
    </div>
  );
}
