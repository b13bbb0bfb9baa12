import { useEffect, useMemo, useState } from "react";
import { useBillingOverview, useUpdateCard } from "../../../lib/billing";
import { complianceMode, countryName, useComplianceCheck, useRequirementsForm } from "../../../lib/compliance";
import { effectiveFlag, runtimeConfigStore } from "../../../lib/flags";
import { useProfile } from "../../../lib/profile";
import { ActionButton } from "../../../ui/foundations/buttons";
import { cn } from "../../../ui/foundations/cn";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field, TextInput } from "../../../ui/foundations/fields";
import { SegmentedControl } from "../../../ui/foundations/SegmentedControl";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { countries, countryByIso } from "../../../ui/inputs/countries";
import { countryOfNumber, displayNumber } from "../../../lib/phone/phoneNumbers";
import { CountryPicker } from "../../../ui/pickers/CountryPicker";
import { useStore } from "zustand";
import { ClassificationBox, RequirementsList } from "../../compliance";
import { BUTTON_LABELS, CAPABILITY_CHOICES, buttonDisabled, buttonMode, capabilityQuery, complianceNotice, isIncluded, suggestedCountries, type BoughtNumber, type CapabilityChoice, type PoolNumber } from "./model";
import { PoolList } from "./PoolList";
import { BoughtStep, SentStep } from "./Steps";
import { useDebouncedText } from "./useDebouncedText";
import { forgetPool, usePoolSearch } from "./usePoolSearch";
import { usePurchase } from "./usePurchase";

export interface BuyNumberDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** Opens the page of a number just bought. */
  onOpenNumber: (numberId: string) => void;
  /** A country (ISO code) to start in when the service suggests it. */
  countryHint?: string | null;
}

type Step = { kind: "picking" } | { kind: "requirements" } | { kind: "sent" } | { kind: "bought"; bought: BoughtNumber };

function useMode() {
  const config = useStore(runtimeConfigStore, (s) => s.config);
  const overrides = useStore(runtimeConfigStore, (s) => s.overrides);
  return complianceMode((f) => effectiveFlag({ config, overrides }, f));
}

/** Searching the pool, answering what the country asks, and buying one number. */
export function BuyNumberDialog({ open, onOpenChange, onOpenNumber, countryHint = null }: BuyNumberDialogProps) {
  const [step, setStep] = useState<Step>({ kind: "picking" });
  const [iso, setIso] = useState<string | null>(null);
  const [text, setText] = useState("");
  const [capability, setCapability] = useState<CapabilityChoice>("call");
  const [pick, setPick] = useState<{ list: string; number: PoolNumber } | null>(null);
  const search = useDebouncedText(text);
  const mode = useMode();
  const profile = useProfile();
  const overview = useBillingOverview();
  const card = useUpdateCard();
  const { purchase, buying } = usePurchase();

  // Each opening starts afresh; closing forgets every pool page.
  useEffect(() => {
    if (!open) return;
    setStep({ kind: "picking" });
    setIso(null);
    setText("");
    setCapability("call");
    setPick(null);
    return () => forgetPool();
  }, [open]);

  const dialCode = iso ? (countryByIso(iso)?.dialCode ?? "") : "";
  // The first read goes without a country, for the suggestions.
  const suggestions = usePoolSearch({ dialCode: "", search: "", capabilities: capabilityQuery("call"), enabled: open });
  const pool = usePoolSearch({ dialCode, search, capabilities: capabilityQuery(capability), enabled: open && iso !== null });
  const options = useMemo(() => suggestedCountries(suggestions.suggested, countries), [suggestions.suggested]);
  useEffect(() => {
    if (iso !== null || options.length === 0) return;
    setIso((options.find((c) => c.iso === countryHint?.toUpperCase()) ?? options[0]!).iso);
  }, [options, iso, countryHint]);
  // A new search, country or capability asks for a new choice.
  useEffect(() => {
    setPick(null);
  }, [iso, search, capability]);
  // A pick holds only for the list it was made in, while that list is the one
  // shown: never for rows kept on screen while another country's load, and
  // never for a number outside the country the picker shows.
  const selected = pick && pick.list === pool.key && !pool.replacing && dialCode !== "" && pick.number.e164.startsWith(dialCode) ? pick.number : null;
  const choose = (number: PoolNumber) => {
    if (!pool.replacing) setPick({ list: pool.key, number });
  };

  const checking = useComplianceCheck(selected ? { offerId: selected.id } : null, selected !== null && mode !== "off");
  const form = useRequirementsForm(checking.check, toastError);
  const included = selected ? isIncluded(countryOfNumber(selected.e164), pool.included) : false;
  const hasCard = overview.paymentMethod !== null;
  const checkLoading = checking.isLoading || (checking.isError && checking.check === null);
  const m = buttonMode({ checkLoading: selected !== null && mode !== "off" && checkLoading, mode, gate: checking.gate, hasCard: hasCard || overview.isLoading, included });
  const disabled =
    buttonDisabled({ selected: selected !== null, buttonMode: m, openingCard: card.isPending, buying, hasCard, included }) || (checking.isError && checking.check === null);
  const checkedCountry = checking.check?.iso_country ? countryName(checking.check.iso_country) : null;
  const country = checkedCountry ?? (iso ? (suggestions.suggested.find((s) => s.country_code === dialCode)?.country_name ?? countryName(iso)) : null);
  const notice = complianceNotice({ mode, gate: selected && mode !== "off" ? checking.gate : "unknown", outstanding: checking.outstanding, country: country ?? "This country", buttonMode: m });
  const payment = overview.isLoading ? "—" : (overview.paymentMethod?.label ?? "None");

  const press = async () => {
    if (!selected || disabled) return;
    if (m === "add-card") card.updateCard();
    else if (m === "continue") setStep({ kind: "requirements" });
    else if (m === "buy") {
      const bought = await purchase(selected.id);
      if (bought) setStep({ kind: "bought", bought });
    }
  };
  const submit = async () => {
    if (await form.send()) setStep({ kind: "sent" });
  };

  const close = () => onOpenChange(false);
  const title =
    step.kind === "picking"
      ? "Buy a number"
      : step.kind === "requirements"
        ? `What ${country ?? "this country"} asks for`
        : step.kind === "sent"
          ? "Sent for review"
          : "Number added to your workspace";

  const footer =
    step.kind === "picking" ? (
      <div className="flex w-full flex-col gap-3">
        <dl className="grid grid-cols-2 gap-x-4 gap-y-1 text-[13px]">
          <dt className="text-fg-muted">Due today</dt>
          <dd className="text-right font-medium" data-due-today="">
            {!selected ? "—" : included ? "Included" : `$${selected.upfront_price_usd}`}
          </dd>
          <dt className="text-fg-muted">Payment method</dt>
          <dd className="text-right font-medium" data-payment="">
            {payment}
          </dd>
        </dl>
        {notice && (
          <p
            role="note"
            data-notice={notice.tone}
            className={cn("rounded-md px-3 py-2 text-[12px] leading-[17px]", notice.tone === "warning" ? "bg-amber-50 text-amber-950 dark:bg-amber-900/30 dark:text-amber-100" : "bg-sunken text-fg-muted")}
          >
            {notice.text}
          </p>
        )}
        {selected && checking.isError && checking.check === null && (
          <p role="alert" className="flex items-center justify-between gap-2 text-[12px] text-danger">
            Could not check what this country asks for.
            <button type="button" className="font-medium text-accent hover:underline" onClick={checking.retry}>
              Try again
            </button>
          </p>
        )}
        <div className="flex items-center justify-between gap-3">
          <span className="text-[12px] text-fg-subtle">Billed monthly · cancel any time</span>
          <div className="flex gap-2">
            <ActionButton variant="secondary" onClick={close}>
              Cancel
            </ActionButton>
            <ActionButton disabled={disabled} onClick={() => void press()}>
              {buying ? "Buying…" : BUTTON_LABELS[m]}
            </ActionButton>
          </div>
        </div>
      </div>
    ) : step.kind === "requirements" ? (
      <div className="flex w-full items-center justify-between gap-3">
        <span className="text-[12px] text-fg-muted">{form.outstanding > 0 ? `${form.outstanding} still needed` : "Reviewed in 2–3 working days"}</span>
        <div className="flex gap-2">
          <ActionButton variant="secondary" disabled={form.sending} onClick={() => setStep({ kind: "picking" })}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!form.canSend} onClick={() => void submit()}>
            {form.sending ? "Submitting…" : "Submit for review"}
          </ActionButton>
        </div>
      </div>
    ) : step.kind === "sent" ? (
      <>
        <ActionButton variant="secondary" onClick={close}>
          Close
        </ActionButton>
        <ActionButton onClick={close}>Back to numbers</ActionButton>
      </>
    ) : (
      <>
        <ActionButton variant="secondary" onClick={close}>
          Done
        </ActionButton>
        <ActionButton
          onClick={() => {
            close();
            onOpenNumber(step.bought.phone_number_id);
          }}
        >
          Set up number
        </ActionButton>
      </>
    );

  return (
    <DialogShell open={open} onOpenChange={(next) => !form.sending && !buying && onOpenChange(next)} title={title} width={520} footer={footer}>
      {step.kind === "picking" && (
        <div className="flex flex-col gap-4" data-step="picking">
          <div className="grid grid-cols-[1fr_auto] gap-3">
            <Field label="Country">
              <CountryPicker value={iso} options={options} placeholder="Country" onChange={setIso} />
            </Field>
            <Field label="Capability">
              <SegmentedControl ariaLabel="Capability" value={capability} options={CAPABILITY_CHOICES.map((c) => ({ value: c.value, label: c.label }))} onChange={setCapability} />
            </Field>
          </div>
          <Field label="Search for a number">
            {(id) => <TextInput id={id} look="field" inputMode="numeric" placeholder="Area code or digits — e.g. 415" value={text} onChange={(e) => setText(e.target.value)} />}
          </Field>
          <PoolList pool={pool} selected={selected?.id ?? null} onSelect={choose} waiting={iso === null && (suggestions.isLoading || options.length > 0)} className="max-h-[300px]" />
        </div>
      )}
      {step.kind === "requirements" && (
        <div className="flex flex-col gap-4" data-step="requirements">
          <p className="text-[13px] leading-[19px] text-fg-muted">
            For {selected ? displayNumber(selected.e164) : "this number"}. Answer these once and every number there after this one is instant — the wording is the regulator’s, not ours.
          </p>
          <ClassificationBox country={checking.check?.iso_country ?? iso} />
          <RequirementsList form={form} />
        </div>
      )}
      {step.kind === "sent" && <SentStep country={country} email={profile?.email ?? null} />}
      {step.kind === "bought" && <BoughtStep bought={step.bought} country={countryName(countryOfNumber(step.bought.phone_number) ?? "") || (country ?? "")} payment={payment} />}
    </DialogShell>
  );
}
