import { useEffect, useState } from "react";
import { putComplianceFacts } from "../../../lib/api";
import { complianceWrite, factLabel, type Fact } from "../../../lib/compliance";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { TextInput } from "../../../ui/foundations/fields";
import { error as toastError } from "../../../ui/foundations/toastStore";

export function FactDialog({ fact, onClose }: { fact: Fact | null; onClose: () => void }) {
  const [text, setText] = useState(fact?.value ?? "");
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    setText(fact?.value ?? "");
  }, [fact]);
  const label = fact ? factLabel(fact.field) : "";
  const trimmed = text.trim();
  const ready = fact !== null && trimmed !== "" && trimmed !== fact.value && !saving;
  const save = async () => {
    if (!ready || !fact) return;
    setSaving(true);
    const result = await complianceWrite(() => putComplianceFacts([{ field: fact.field, value: trimmed }]));
    setSaving(false);
    if (!result.ok) {
      toastError(result.error);
      return;
    }
    onClose();
  };
  return (
    <DialogShell
      open={fact !== null}
      onOpenChange={(next) => !next && !saving && onClose()}
      title={`Correct ${label.toLowerCase()}`}
      width={440}
      footer={
        <>
          <ActionButton variant="secondary" disabled={saving} onClick={onClose}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!ready} onClick={() => void save()}>
            {saving ? "Saving…" : "Save correction"}
          </ActionButton>
        </>
      }
    >
      <TextInput look="field" aria-label={label} value={text} onChange={(e) => setText(e.target.value)} autoFocus />
      <p className="text-[12px] leading-[16px] text-fg-muted">A correction goes back to our reviewers, and every country that leaned on the old answer waits on the new one.</p>
    </DialogShell>
  );
}
