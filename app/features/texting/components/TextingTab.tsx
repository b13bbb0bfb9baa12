import { own } from "../../../lib/lookup";
import { useEffect, useState, type ReactNode } from "react";
import { putSmsRegistration, submitSmsRegistration } from "../../../lib/api";
import { addressSummary, complianceWrite, countryName, useComplianceAddresses } from "../../../lib/compliance";
import {
  isEditable,
  missingItems,
  registrationBody,
  registrationFrom,
  SAMPLE_SLOTS,
  USE_CASES,
  useRegistration,
  type Registration,
  type RegistrationReply,
  type TextField,
} from "../../../lib/texting";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { Field, TextArea, TextInput } from "../../../ui/foundations/fields";
import { Select } from "../../../ui/foundations/Select";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { Switch } from "../../../ui/inputs/Switch";
import { AddressDialog } from "../../compliance";
import { PageHeader } from "../../../ui/settings";
import { RegistrationTrack } from "./RegistrationTrack";

const CLOSED_NOTES: Record<string, string> = {
  submitted: "The carriers hold this now, so its fields are no longer yours to change.",
  pending_review: "The carriers are reading this now, so its fields are no longer yours to change.",
  approved: "This registration is approved. Its fields are settled, and your US numbers can text.",
  rejected: "The carriers refused this registration, so its fields are closed. Talk to us and we will start a new one.",
};

function Group({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3" aria-label={title}>
      <h3 className="text-[13px] leading-[18px] font-semibold">{title}</h3>
      {children}
    </section>
  );
}

/** The workspace's US texting registration: who sends, what they send, and where it stands. */
export function TextingTab() {
  const read = useRegistration();
  return (
    <div className="flex flex-col gap-6 pt-6 pb-4" data-texting-tab="">
      <PageHeader
        crumbs={[{ label: "Workspace" }, { label: "Texting in the US" }]}
        title="Texting in the United States"
        description="The carriers vet the campaign, not only the company. Everything below is theirs to ask."
      />
      {read.isPending ? (
        <div aria-busy="true" aria-label="Loading the registration" className="h-40 animate-pulse rounded-lg bg-hover" />
      ) : read.isError || !read.data ? (
        // Never the default form: saving it would replace the registration.
        <div role="alert" className="flex items-center justify-between gap-3 rounded-md border border-line bg-sunken px-3 py-2.5 text-[13px]">
          <span className="text-danger">Could not load the registration.</span>
          <button type="button" className="font-medium text-accent hover:underline" onClick={() => void read.refetch()}>
            Try again
          </button>
        </div>
      ) : (
        <RegistrationForm stored={read.data} />
      )}
    </div>
  );
}

function RegistrationForm({ stored }: { stored: RegistrationReply }) {
  const [form, setForm] = useState<Registration>(() => registrationFrom(stored.registration));
  const [saving, setSaving] = useState<"save" | "submit" | null>(null);
  const [addingAddress, setAddingAddress] = useState(false);
  const addresses = useComplianceAddresses();
  const editable = isEditable(stored.registration);
  const status = stored.registration?.status ?? "draft";
  // A status moved by the carriers (read again) shows; the user's edits stay while editable.
  useEffect(() => {
    if (!editable) setForm(registrationFrom(stored.registration));
    else setForm((f) => ({ ...f, status: stored.registration?.status ?? "draft", rejection_reason: stored.registration?.rejection_reason ?? null }));
  }, [stored.registration, editable]);

  const missing = missingItems(form);
  const set = <K extends keyof Registration>(key: K, value: Registration[K]) => setForm((f) => ({ ...f, [key]: value }));
  const text = (key: TextField) => form[key] ?? "";
  const input = (key: TextField, label: string, placeholder: string) => (
    <Field label={label}>{(id) => <TextInput id={id} look="field" placeholder={placeholder} disabled={!editable} value={text(key)} onChange={(e) => set(key, e.target.value)} />}</Field>
  );

  const save = async (): Promise<boolean> => {
    const result = await complianceWrite(() => putSmsRegistration(registrationBody(form)));
    if (!result.ok) toastError(result.error);
    return result.ok;
  };
  const saveDraft = async () => {
    if (saving) return;
    setSaving("save");
    if (await save()) toastSuccess("Draft saved");
    setSaving(null);
  };
  const submit = async () => {
    if (saving || missing.length > 0) return;
    setSaving("submit");
    // Only a saved draft is sent to the carriers.
    if (await save()) {
      const result = await complianceWrite(() => submitSmsRegistration());
      if (!result.ok) toastError(result.error);
    }
    setSaving(null);
  };

  const sole = form.registration_type === "sole_prop";
  const list = addresses.data ?? [];
  return (
    <>
      <RegistrationTrack registration={{ ...form, status }} />
      <Group title="Who is registering">
        <div className="flex items-center gap-2" role="group" aria-label="Registering as">
          <span className="text-[12px] font-medium text-fg-muted">Registering as</span>
          {(
            [
              ["business", "A business"],
              ["sole_prop", "A sole proprietor"],
            ] as const
          ).map(([type, label]) => (
            <ActionButton key={type} variant={form.registration_type === type ? "primary" : "secondary"} aria-pressed={form.registration_type === type} disabled={!editable} onClick={() => set("registration_type", type)}>
              {label}
            </ActionButton>
          ))}
        </div>
        <div className="grid grid-cols-2 gap-3">
          {sole ? (
            input("sole_prop_mobile", "Your mobile number", "+1 415 555 0100")
          ) : (
            <>
              {input("legal_name", "Legal name", "As it appears on the register")}
              {input("tax_id_type", "Tax ID type (EIN)", "EIN")}
              {input("tax_id", "Tax ID", "12-3456789")}
            </>
          )}
          {input("contact_first_name", "Contact first name", "Jordan")}
          {input("contact_last_name", "Contact last name", "Rivera")}
          {input("contact_phone", "Contact phone", "+1 415 555 0123")}
          <Field label="Registered address">
            {list.length === 0 ? (
              editable ? (
                <ActionButton variant="secondary" className="self-start" onClick={() => setAddingAddress(true)}>
                  Add an address
                </ActionButton>
              ) : (
                <span className="text-[13px] text-fg-muted">None filed</span>
              )
            ) : (
              <div className="flex flex-col gap-1">
                <Select
                  align="start"
                  ariaLabel="Registered address"
                  value={form.address_id}
                  label="Choose an address"
                  options={list.map((a) => ({ key: a.id, label: `${addressSummary(a)} · ${countryName(a.iso_country)}` }))}
                  onSelect={(id) => editable && set("address_id", id)}
                  disabled={!editable}
                  className="w-full justify-between"
                />
                {editable && (
                  <PlainButton className="self-start text-[12px] font-medium text-accent hover:underline" onClick={() => setAddingAddress(true)}>
                    Add another address
                  </PlainButton>
                )}
              </div>
            )}
          </Field>
          {!sole && (
            <>
              {input("business_type", "Business type", "Private company")}
              {input("industry", "Industry", "Logistics")}
              {input("website", "Website", "https://harbourlogistics.example")}
            </>
          )}
          {input("contact_email", "Where we contact you", "jordan@harbourlogistics.example")}
        </div>
      </Group>
      <Group title="What you will send">
        <div className="flex flex-wrap gap-2" role="group" aria-label="Use cases">
          {USE_CASES.map((u) => {
            const on = form.use_cases.includes(u.key);
            return (
              <button
                key={u.key}
                type="button"
                aria-pressed={on}
                disabled={!editable}
                onClick={() => set("use_cases", on ? form.use_cases.filter((k) => k !== u.key) : [...form.use_cases, u.key])}
                className={cn("rounded-full border px-3 py-1 text-[12px] font-medium disabled:opacity-60", on ? "border-accent bg-accent-soft text-accent" : "border-line-strong text-fg hover:bg-hover")}
              >
                {u.label}
              </button>
            );
          })}
        </div>
        <Field label="How people opted in">
          {(id) => <TextArea id={id} rows={3} disabled={!editable} placeholder="Where they agreed, and what they agreed to — in the words they saw." value={text("opt_in_description")} onChange={(e) => set("opt_in_description", e.target.value)} />}
        </Field>
        <Field label="Sample messages — real ones, not placeholders">
          <div className="flex flex-col gap-2">
            {Array.from({ length: SAMPLE_SLOTS }, (_, i) => (
              <TextInput
                key={i}
                look="field"
                aria-label={`Sample message ${i + 1}`}
                disabled={!editable}
                placeholder="Your delivery arrives Thursday. Reply STOP to opt out."
                value={form.sample_messages[i] ?? ""}
                onChange={(e) => {
                  const next = [...form.sample_messages];
                  while (next.length <= i) next.push("");
                  next[i] = e.target.value;
                  set("sample_messages", next);
                }}
              />
            ))}
          </div>
        </Field>
        <Field label="Estimated messages a day">
          {(id) => (
            <TextInput
              id={id}
              look="field"
              inputMode="numeric"
              className="w-[140px]"
              placeholder="400"
              disabled={!editable}
              value={form.estimated_daily_volume === null ? "" : String(form.estimated_daily_volume)}
              onChange={(e) => {
                const n = Number(e.target.value.trim());
                set("estimated_daily_volume", e.target.value.trim() !== "" && Number.isFinite(n) && n !== 0 ? n : null);
              }}
            />
          )}
        </Field>
        <label className="flex items-center justify-between gap-3 rounded-md border border-line px-3 py-2.5 text-[13px]">
          <span>We will not send loans, cannabis, gambling or debt-collection messages on this number.</span>
          <Switch checked={form.prohibited_content_ack} disabled={!editable} label="We will not send loans, cannabis, gambling or debt-collection messages on this number." onChange={(on) => set("prohibited_content_ack", on)} />
        </label>
      </Group>
      {editable ? (
        <div className="flex flex-wrap items-center justify-between gap-3 border-t border-line pt-4">
          <p className="min-w-0 flex-1 text-[12px] text-fg-muted" data-missing="">
            {missing.length > 0 ? `Still needed: ${missing.join(", ")}.` : "Carriers take one to three weeks."}
          </p>
          <div className="flex gap-2">
            <ActionButton variant="secondary" disabled={saving !== null} onClick={() => void saveDraft()}>
              {saving === "save" ? "Saving…" : "Save draft"}
            </ActionButton>
            <ActionButton disabled={missing.length > 0 || saving !== null} onClick={() => void submit()}>
              {saving === "submit" ? "Submitting…" : "Submit to the carriers"}
            </ActionButton>
          </div>
        </div>
      ) : (
        <p className="border-t border-line pt-4 text-[12px] text-fg-muted" data-closed-note="">
          {own(CLOSED_NOTES, status) ?? ""}
        </p>
      )}
      <AddressDialog open={addingAddress} onOpenChange={setAddingAddress} onSaved={(a) => set("address_id", a.id)} />
    </>
  );
}
