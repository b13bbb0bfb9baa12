// The queue form with its own Save, for the call-flow editor's queue panel.
import { ActionButton } from "../../../ui/foundations/buttons";
import { useUnsavedChangesQuestion } from "../../../ui/foundations/UnsavedChangesQuestion";
import { useQueueForm } from "../hooks/useQueueForm";
import { QueueFormFields } from "./QueueFormFields";

export function QueueForm({ queueId, onSaved }: { queueId: string | null; onSaved?: () => void }) {
  const state = useQueueForm(queueId, onSaved);
  // Inside the flow editor (a settings dialog), above it.
  const question = useUnsavedChangesQuestion("settings-dialog", state.dirty, state.discard, "nested");
  if (state.isLoading) return <p className="py-6 text-center text-[13px] text-fg-muted">Loading…</p>;
  return (
    <div className="flex flex-col gap-3">
      <QueueFormFields state={state} />
      <div className="flex justify-end">
        <ActionButton onClick={() => void state.save()} disabled={!state.canSave}>
          {state.editing ? "Save" : "Create queue"}
        </ActionButton>
      </div>
      {question}
    </div>
  );
}
