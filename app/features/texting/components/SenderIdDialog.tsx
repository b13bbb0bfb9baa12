import { useEffect, useRef, useState } from "react";
import { apiErrorMessage, createSenderId, refileSenderId } from "../../../lib/api";
import { countryName, replyData } from "../../../lib/compliance";
import { senderFormSavable, senderNameInput, senderNameMessage, type SenderIdRow } from "../../../lib/texting";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextArea, TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { error as toastError } from "../../../ui/foundations/toastStore";

export const WRITE_FAILED = "That did not work";

/** A write's error text: the service's first detail, else its message, else the fixed text. */
export function writeError(error: unknown): string {
  return apiErrorMessage(error) ?? WRITE_FAILED;
}

export function SenderIdDialog({ open, refiling, countries, onClose }: { open: boolean; refiling: SenderIdRow | null; countries: readonly string[]; onClose: () => void }) {
  const [name, setName] = useState("");
  const [country, setCountry] = useState<string | null>(null);
  const [useCase, setUseCase] = useState("");
  const [sample, setSample] = useState("");
  const [saving, setSaving] = useState(false);
  const nameInput = useRef<HTMLInputElement>(null);
  // Filled once per opening: what the user types stays, whatever re-renders
  // the dialog (the countries answering late, or failing).
  const filing = useRef(refiling);
  filing.current = refiling;
  const refilingId = refiling?.id ?? null;
  useEffect(() => {
    if (!open) return;
    const refiling = filing.current;
    setName(refiling?.name ?? "");
    setCountry(refiling?.isoCountry ?? null);
    setUseCase(refiling?.useCase ?? "");
    setSample(refiling?.sampleMessage ?? "");
    requestAnimationFrame(() => nameInput.current?.focus());
  }, [open, refilingId]);
  // A new registration starts in the first country once the countries are known.
  const firstCountry = countries[0] ?? null;
  useEffect(() => {
    if (open && firstCountry) setCountry((current) => current ?? firstCountry);
  }, [open, firstCountry]);

  const message = senderNameMessage(name);
  const savable = senderFormSavable({ name, country, useCase, sample }) && !saving;
  const save = async () => {
    if (!savable || !country) return;
    setSaving(true);
    const body = { name: name.trim(), iso_country: country, use_case: useCase.trim(), sample_message: sample.trim() };
    try {
      await replyData(refiling ? refileSenderId(refiling.id, body) : createSenderId(body));
      onClose();
    } catch (error) {
      toastError(writeError(error));
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !next && !saving && onClose()}
      title={refiling ? "File this sender ID again" : "Register a sender ID"}
      width={440}
      footer={
        <div className="flex w-full items-center justify-between gap-3">
          <span className="text-[12px] text-fg-subtle">Approval is by hand. Two to three weeks is usual.</span>
          <div className="flex gap-2">
            <ActionButton variant="secondary" disabled={saving} onClick={onClose}>
              Cancel
            </ActionButton>
            <ActionButton disabled={!savable} onClick={() => void save()}>
              {refiling ? "Send it again" : "Register"}
            </ActionButton>
          </div>
        </div>
      }
    >
      <p className="text-[13px] leading-[19px] text-fg-muted">The name your texts go out under on numbers that cannot receive texts. We file it with the carriers and email you when it is live.</p>
      {refiling && (
        <p className="rounded-md bg-sunken px-3 py-2 text-[12px] text-fg-muted">
          The carriers refused {refiling.name}: {refiling.reason ?? "no reason given"}
        </p>
      )}
      <Field
        label="Sender ID"
        hint={message ? <span className="text-danger">{message}</span> : "Up to 11 letters and digits, no spaces. This is what shows as the sender on their phone."}
      >
        {(id) => <TextInput ref={nameInput} id={id} look="field" placeholder="HARBOURSHOP" value={name} maxLength={11} onChange={(e) => setName(senderNameInput(e.target.value))} />}
      </Field>
      <Field label="Country" hint="One per country. It covers every number you hold there.">
        <Select align="start" ariaLabel="Country" value={country} options={countries.map((c) => ({ key: c, label: countryName(c) }))} onSelect={setCountry} className="w-full justify-between" />
      </Field>
      <Field label="What you'll use it for">
        {(id) => <TextArea id={id} rows={3} maxLength={280} placeholder="Order confirmations, delivery updates and appointment reminders" value={useCase} onChange={(e) => setUseCase(e.target.value)} />}
      </Field>
      <Field label="A sample text — a real one">
        {(id) => (
          <TextArea id={id} rows={3} maxLength={280} placeholder="Your order 1042 is on its way and arrives Thursday. Questions? Call 02 5550 1234." value={sample} onChange={(e) => setSample(e.target.value)} />
        )}
      </Field>
    </DialogShell>
  );
}
