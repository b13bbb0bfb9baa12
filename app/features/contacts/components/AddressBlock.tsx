import { useState } from "react";
import { Icon } from "../../../ui/icons/Icon";
import { ActionButton, PlainButton } from "../../../ui/foundations/buttons";
import { TextInput } from "../../../ui/foundations/fields";
import { formatShortcut } from "../../../ui/foundations/shortcut";
import { cn } from "../../../ui/foundations/cn";
import { addressSummary } from "../contactShape";
import type { ContactChanges } from "../api/contactOperations";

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
  const [editing, setEditing] = useState(false);
  const [saving, setSaving] = useState(false);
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
    setSaving(true);
    try {
      if (await onSave(changes)) setEditing(false);
    } finally {
      setSaving(false);
    }
  };

  if (!editing) {
    return (
      <PlainButton onClick={open} className="flex min-h-9 w-full items-center gap-3 rounded-md px-2 text-left hover:bg-hover" aria-label={`Address: ${summary || "Add address"}`}>
        <Icon name="mapPin" size={16} className="shrink-0 text-fg-muted" />
        <span className="w-24 shrink-0 text-[13px] text-fg-muted">Address</span>
        <span className={cn("min-w-0 flex-1 truncate text-[13px]", summary ? "text-fg" : "text-fg-subtle")}>{summary || "Add address"}</span>
      </PlainButton>
    );
  }

  return (
    <div
      className="flex flex-col gap-1.5 rounded-md px-2 py-1.5"
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          void save();
        } else if (e.key === "Escape") {
          e.preventDefault();
          e.stopPropagation();
          setEditing(false);
        }
      }}
    >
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
        <ActionButton variant="secondary" className="h-7" aria-label="Cancel" onClick={() => setEditing(false)}>
          Cancel <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("esc")}</kbd>
        </ActionButton>
        <ActionButton className="h-7" aria-label="Save address" disabled={saving} onClick={() => void save()}>
          Save address <kbd className="font-sans text-[11px] opacity-60">{formatShortcut("enter")}</kbd>
        </ActionButton>
      </div>
    </div>
  );
}
