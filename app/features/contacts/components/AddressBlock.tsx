import { useState } from "react";
import { TextInput } from "../../../ui/foundations/fields";
import { addressSummary } from "../contactShape";
import type { ContactChanges } from "../api/contactOperations";
import { DetailButton, EditActions, editKeys, useInlineEdit } from "./inlineEdit";

export interface Address {
  addressStreet: string | null;
  addressCity: string | null;
  addressState: string | null;
  addressPostalCode: string | null;
  addressCountry: string | null;
}

const PARTS = [
  { key: "addressStreet", field: "address_street", label: "Street" },
  { key: "addressCity", field: "address_city", label: "City" },
  { key: "addressState", field: "address_state", label: "State" },
  { key: "addressPostalCode", field: "address_postal_code", label: "Postal code" },
  { key: "addressCountry", field: "address_country", label: "Country" },
] as const;

/** Only the parts whose trimmed text differs from the stored value; empty is null. */
export function addressChanges(stored: Address, typed: Record<keyof Address, string>): ContactChanges {
  const changes: ContactChanges = {};
  for (const part of PARTS) {
    const next = typed[part.key].trim() === "" ? null : typed[part.key].trim();
    if (next !== (stored[part.key] ?? null)) changes[part.field] = next;
  }
  return changes;
}

export function AddressBlock({ address, onSave }: { address: Address; onSave: (changes: ContactChanges) => Promise<boolean> | boolean }) {
  const { editing, setEditing, saving, commit } = useInlineEdit();
  const [typed, setTyped] = useState<Record<keyof Address, string>>({ addressStreet: "", addressCity: "", addressState: "", addressPostalCode: "", addressCountry: "" });
  const summary = addressSummary(address);

  const open = () => {
    setTyped({
      addressStreet: address.addressStreet ?? "",
      addressCity: address.addressCity ?? "",
      addressState: address.addressState ?? "",
      addressPostalCode: address.addressPostalCode ?? "",
      addressCountry: address.addressCountry ?? "",
    });
    setEditing(true);
  };

  const save = async () => {
    if (saving) return;
    const changes = addressChanges(address, typed);
    if (Object.keys(changes).length === 0) return setEditing(false);
    await commit(() => onSave(changes));
  };

  if (!editing) {
    return (
      <DetailButton icon="mapPin" label="Address" filled={Boolean(summary)} spoken={summary || "Add address"} onClick={open}>
        {summary || "Add address"}
      </DetailButton>
    );
  }

  return (
    <div className="flex flex-col gap-1.5 rounded-md px-2 py-1.5" onKeyDown={editKeys(() => void save(), () => setEditing(false))}>
      {PARTS.map((part, i) => (
        <label key={part.key} className="flex items-center gap-3">
          <span className="w-[124px] shrink-0 pl-7 text-[13px] text-fg-muted">{part.label}</span>
          <TextInput
            look="field"
            autoFocus={i === 0}
            aria-label={part.label}
            value={typed[part.key]}
            onChange={(e) => setTyped((t) => ({ ...t, [part.key]: e.target.value }))}
          />
        </label>
      ))}
      <div className="flex justify-end gap-2">
        <EditActions saveLabel="Save address" disabled={saving} onCancel={() => setEditing(false)} onSave={() => void save()} />
      </div>
    </div>
  );
}
