import { useEffect, useState } from "react";
import { uploadComplianceDocument } from "../../../lib/api";
import { complianceWrite, type PickedFile } from "../../../lib/compliance";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { CountryPicker } from "../../../ui/pickers/CountryPicker";
import { FileDrop } from "./FileDrop";

export function DocumentDialog({ open, onOpenChange }: { open: boolean; onOpenChange: (open: boolean) => void }) {
  const [type, setType] = useState("");
  const [country, setCountry] = useState<string | null>(null);
  const [file, setFile] = useState<PickedFile | null>(null);
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (!open) return;
    setType("");
    setCountry(null);
    setFile(null);
  }, [open]);
  const ready = type.trim() !== "" && country !== null && file !== null && !saving;
  const upload = async () => {
    if (!ready || !file || !country) return;
    setSaving(true);
    const result = await complianceWrite(() =>
      uploadComplianceDocument({ document_type: type.trim(), iso_country: country, name: file.name, mime_type: file.type || "application/octet-stream", data: file.data }),
    );
    setSaving(false);
    if (!result.ok) {
      toastError(result.error);
      return;
    }
    onOpenChange(false);
  };
  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !saving && onOpenChange(next)}
      title="Upload a document"
      width={440}
      footer={
        <>
          <ActionButton variant="secondary" disabled={saving} onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!ready} onClick={() => void upload()}>
            {saving ? "Uploading…" : "Upload"}
          </ActionButton>
        </>
      }
    >
      <Field label="What it proves">{(id) => <TextInput id={id} look="field" placeholder="e.g. utility bill" value={type} onChange={(e) => setType(e.target.value)} />}</Field>
      <Field label="Country it answers for">
        <CountryPicker value={country} placeholder="Country it answers for" onChange={setCountry} />
      </Field>
      <FileDrop picked={file} onPick={setFile} disabled={saving} />
      <p className="text-[12px] leading-[16px] text-fg-muted">It lands with our reviewers. Only an approved document closes what a country asked for.</p>
    </DialogShell>
  );
}
