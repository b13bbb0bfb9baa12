import { useState } from "react";
import { ActionButton } from "../../../ui/foundations/buttons";
import { TextInput } from "../../../ui/foundations/fields";
import { formatForLocale } from "../../../lib/phone/phoneNumbers";
import { createContact, type ContactChanges, type ContactFieldName, type NewContact } from "../api/contactOperations";
import { splitName } from "../contactShape";
import { failureToast, successToast } from "../feedback";
import { openContact } from "../openers";
import { INVALID_NUMBER, typedNumber } from "../phoneEntry";
import { ContactDetails, type DetailValues } from "./ContactDetails";
import { PanelFrame } from "./PanelFrame";
import { RecentActivity } from "./RecentActivity";

const FIELD_KEYS: Record<ContactFieldName, keyof DetailValues> = {
  phone_e164: "phoneE164",
  email: "email",
  website: "website",
  company: "company",
  job_title: "jobTitle",
  address_street: "addressStreet",
  address_city: "addressCity",
  address_state: "addressState",
  address_postal_code: "addressPostalCode",
  address_country: "addressCountry",
};

const EMPTY: Omit<DetailValues, "phoneE164"> = {
  email: null,
  website: null,
  company: null,
  jobTitle: null,
  addressStreet: null,
  addressCity: null,
  addressState: null,
  addressPostalCode: null,
  addressCountry: null,
};

/** The create body: the name split, the number in E.164 and every filled field. */
export function newContactBody(name: string, e164: string, details: Omit<DetailValues, "phoneE164">): NewContact {
  const { firstName, lastName } = splitName(name);
  const body: NewContact = { first_name: firstName, last_name: lastName, phone_e164: e164 };
  for (const [field, key] of Object.entries(FIELD_KEYS) as Array<[ContactFieldName, keyof DetailValues]>) {
    if (field === "phone_e164") continue;
    const value = details[key as keyof typeof details];
    if (value) (body as unknown as Record<string, string>)[field] = value;
  }
  return body;
}

export function NewContactPanel({ number = "" }: { number?: string }) {
  const [name, setName] = useState("");
  const [typed, setTyped] = useState(number ? formatForLocale(number) : "");
  const [details, setDetails] = useState(EMPTY);
  const [saving, setSaving] = useState(false);

  const e164 = typed.trim() ? typedNumber(typed) : null;
  const invalid = typed.trim() !== "" && e164 === null;
  const { firstName } = splitName(name);
  const canSave = firstName !== "" && e164 !== null && !saving;

  const saveField = (field: ContactFieldName, value: string | null) => {
    if (field === "phone_e164") setTyped(value ? formatForLocale(value) : "");
    else setDetails((d) => ({ ...d, [FIELD_KEYS[field]]: value }));
    return true;
  };
  const saveAddress = (changes: ContactChanges) => {
    setDetails((d) => {
      const next = { ...d };
      for (const [field, value] of Object.entries(changes) as Array<[ContactFieldName, string | null]>) (next as Record<string, string | null>)[FIELD_KEYS[field]] = value;
      return next;
    });
    return true;
  };

  const save = async () => {
    if (!canSave || e164 === null) return;
    setSaving(true);
    try {
      const id = await createContact(newContactBody(name, e164, details));
      successToast("Contact added");
      openContact(id);
    } catch (cause) {
      failureToast(cause, "Couldn't save contact");
      setSaving(false);
    }
  };

  const initial = (firstName || name.trim()).charAt(0).toUpperCase();
  return (
    <PanelFrame title="New contact">
      <header className="flex items-start gap-3 px-2">
        <span aria-hidden className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-accent-soft text-[20px] font-semibold text-accent">
          {initial}
        </span>
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <TextInput autoFocus aria-label="Name" placeholder="Full name" value={name} onChange={(e) => setName(e.target.value)} />
          <TextInput
            type="tel"
            aria-label="Phone number"
            aria-invalid={invalid || undefined}
            placeholder="Phone number"
            value={typed}
            onChange={(e) => setTyped(formatForLocale(e.target.value))}
          />
          {invalid && <p className="text-[12px] text-danger">{INVALID_NUMBER}</p>}
        </div>
      </header>
      <ContactDetails values={{ ...details, phoneE164: e164 }} onSaveField={saveField} onSaveAddress={saveAddress} />
      {e164 && <RecentActivity number={e164} name={name.trim() || formatForLocale(e164)} saved={false} />}
      <div className="flex justify-end px-2">
        <ActionButton disabled={!canSave} onClick={() => void save()}>
          {saving ? "Saving…" : "Save contact"}
        </ActionButton>
      </div>
    </PanelFrame>
  );
}
