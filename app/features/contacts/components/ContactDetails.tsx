import { useState } from "react";
import { Icon } from "../../../ui/icons/Icon";
import { PlainButton } from "../../../ui/foundations/buttons";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import type { ContactChanges, ContactFieldName } from "../api/contactOperations";
import { AddressBlock, type Address } from "./AddressBlock";
import { InlineField } from "./InlineField";

export interface DetailValues extends Address {
  phoneE164: string | null;
  email: string | null;
  website: string | null;
  company: string | null;
  jobTitle: string | null;
}

interface ContactDetailsProps {
  values: DetailValues;
  onSaveField: (field: ContactFieldName, value: string | null) => Promise<boolean> | boolean;
  onSaveAddress: (changes: ContactChanges) => Promise<boolean> | boolean;
}

/** The detail rows of a contact: the main three, "Access", then the rest behind "See more". */
export function ContactDetails({ values, onSaveField, onSaveAddress }: ContactDetailsProps) {
  const [more, setMore] = useState(false);
  return (
    <section className="flex flex-col gap-0.5" aria-label="Details">
      <InlineField
        label="Phone"
        icon="phone"
        phone
        required
        value={values.phoneE164}
        shown={values.phoneE164 ? displayNumber(values.phoneE164) : undefined}
        placeholder="Add phone"
        onSave={(v) => onSaveField("phone_e164", v)}
      />
      <InlineField label="Email" icon="atSign" value={values.email} placeholder="Add email" onSave={(v) => onSaveField("email", v)} />
      <InlineField label="Website" icon="globe" value={values.website} placeholder="Add website" onSave={(v) => onSaveField("website", v)} />
      <div className="flex min-h-9 items-center gap-3 px-2">
        <Icon name="group" size={16} className="shrink-0 text-fg-muted" />
        <span className="w-24 shrink-0 text-[13px] text-fg-muted">Access</span>
        <span className="text-[13px] text-fg">Team</span>
      </div>
      <PlainButton className="self-start rounded-md px-2 py-1 text-[12px] font-medium text-accent hover:underline" onClick={() => setMore((m) => !m)} aria-expanded={more}>
        {more ? "See less" : "See more"}
      </PlainButton>
      {more && (
        <>
          <InlineField label="Company" icon="officeBuilding" value={values.company} placeholder="Add company" onSave={(v) => onSaveField("company", v)} />
          <InlineField label="Job title" icon="briefcase" value={values.jobTitle} placeholder="Add job title" onSave={(v) => onSaveField("job_title", v)} />
          <AddressBlock address={values} onSave={onSaveAddress} />
        </>
      )}
    </section>
  );
}
