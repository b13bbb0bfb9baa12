import { useEffect, useState } from "react";
import { createComplianceAddress, updateComplianceAddress } from "../../../lib/api";
import { addressBody, complianceWrite, isAddressComplete, type Address, type AddressParts } from "../../../lib/compliance";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { Field } from "../../../ui/foundations/fields";
import type { DialogLevel } from "../../../ui/foundations/levels";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { CountryPicker } from "../../../ui/pickers/CountryPicker";
import { AddressFields } from "./AddressFields";

export interface AddressDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The address being corrected; none to add one. */
  correcting?: Address | null;
  level?: DialogLevel;
  /** Told the stored address once it is saved. */
  onSaved?: (address: Address) => void;
}

const partsOf = (a: Address | null | undefined): AddressParts =>
  a ? { street: a.street ?? "", street_secondary: a.street_secondary ?? "", city: a.city ?? "", region: a.region ?? "", postal_code: a.postal_code ?? "" } : {};

/** Adds an address, or corrects one (which sends it back to review). */
export function AddressDialog({ open, onOpenChange, correcting = null, level, onSaved }: AddressDialogProps) {
  const [country, setCountry] = useState<string | null>(correcting?.iso_country ?? null);
  const [parts, setParts] = useState<AddressParts>(partsOf(correcting));
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (!open) return;
    setCountry(correcting?.iso_country ?? null);
    setParts(partsOf(correcting));
  }, [open, correcting]);

  const ready = country !== null && isAddressComplete(country, parts) && !saving;
  const save = async () => {
    if (!ready || !country) return;
    setSaving(true);
    const body = addressBody(country, parts);
    const result = await complianceWrite<Address>(() => (correcting ? updateComplianceAddress(correcting.id, body) : createComplianceAddress(body)));
    setSaving(false);
    if (!result.ok) {
      toastError(result.error);
      return;
    }
    onSaved?.(result.data);
    onOpenChange(false);
  };

  return (
    <DialogShell
      open={open}
      onOpenChange={(next) => !saving && onOpenChange(next)}
      title={correcting ? "Correct this address" : "Add an address"}
      width={440}
      level={level}
      footer={
        <>
          <ActionButton variant="secondary" disabled={saving} onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!ready} onClick={() => void save()}>
            {saving ? "Saving…" : correcting ? "Save correction" : "Add address"}
          </ActionButton>
        </>
      }
    >
      <Field label="Country">
        <CountryPicker
          value={country}
          placeholder="Country"
          onChange={(iso) => {
            if (iso !== country) setParts({});
            setCountry(iso);
          }}
        />
      </Field>
      {country ? (
        <AddressFields iso={country} parts={parts} onChange={(part, value) => setParts((p) => ({ ...p, [part]: value }))} disabled={saving} />
      ) : (
        <p className="text-[13px] text-fg-muted">Pick a country and it will ask for the parts an address there uses.</p>
      )}
      {correcting && <p className="text-[12px] leading-[16px] text-fg-muted">Changing it returns the address to review, so an approval cannot change unseen.</p>}
    </DialogShell>
  );
}
