// The "AI receptionist" dialog a call-flow step opens, above the flow editor.
import { useState } from "react";
import { UnsavedAreaContext } from "../../../lib/unsaved";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { useUnsavedChangesQuestion } from "../../../ui/foundations/UnsavedChangesQuestion";
import { useReceptionistEditor } from "../hooks/useReceptionistEditor";
import { ReceptionistEditorBody } from "./ReceptionistEditor";

export function ReceptionistDialog({ numberId, onClose }: { numberId: string; onClose: () => void }) {
  const editor = useReceptionistEditor(numberId);
  // Above the flow editor: whatever takes that down takes this down too.
  const question = useUnsavedChangesQuestion("settings-dialog", editor.dirty, editor.discard, "nestedTop");
  const save = async () => {
    if (await editor.save()) onClose();
  };
  return (
    <DialogShell
      open
      onOpenChange={(open) => !open && !editor.saving && onClose()}
      title="AI receptionist"
      level="nested"
      width={900}
      height={typeof window === "undefined" ? 700 : Math.round(window.innerHeight * 0.86)}
      footer={
        <>
          <ActionButton variant="secondary" disabled={editor.saving} onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!editor.ready || editor.saving} onClick={() => void save()}>
            Save
          </ActionButton>
        </>
      }
    >
      <UnsavedAreaContext.Provider value="settings-dialog">
        <ReceptionistEditorBody editor={editor} clipLevel="nestedTop" />
      </UnsavedAreaContext.Provider>
      {question}
    </DialogShell>
  );
}

/** The flow step's "Set up receptionist": opens the dialog; closing it forgets the form. */
export function SetUpReceptionistButton({ numberId }: { numberId: string }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <ActionButton variant="secondary" onClick={() => setOpen(true)}>
        Set up receptionist
      </ActionButton>
      {open && <ReceptionistDialog numberId={numberId} onClose={() => setOpen(false)} />}
    </>
  );
}
