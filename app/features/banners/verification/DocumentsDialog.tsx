import { useState, type ReactNode } from "react";
import { apiErrorMessage, submitCompliance } from "../../../lib/api";
import { ActionButton } from "../../../ui/foundations/buttons";
import { DialogShell } from "../../../ui/foundations/DialogShell";
import { error as toastError, success as toastSuccess } from "../../../ui/foundations/toastStore";
import { countryName } from "../../../lib/compliance";

/** What the requirements form tells the dialog: how many items are still open, and how to save them. */
export interface RequirementsFormState {
  outstanding: number;
  /** Saves the answered items; throws when one is refused. */
  save: () => Promise<void>;
}

export interface RequirementsFormSlotProps {
  isoCountry: string;
  numberType: "local";
  onStateChange: (state: RequirementsFormState) => void;
}

/** The requirements form for the team's country, given by the compliance screens. */
export type RequirementsFormSlot = (props: RequirementsFormSlotProps) => ReactNode;

interface DocumentsDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  country: string | null;
  requirementsForm?: RequirementsFormSlot;
}

export function DocumentsDialog({ open, onOpenChange, country, requirementsForm }: DocumentsDialogProps) {
  const [form, setForm] = useState<RequirementsFormState | null>(null);
  const [sending, setSending] = useState(false);
  // The CLDR's region names, which know every code the service may answer (UM too).
  const shownCountry = country ? countryName(country) : null;

  const submit = async () => {
    if (!form || !country || sending) return;
    setSending(true);
    try {
      await form.save();
      await submitCompliance(country, "local");
      toastSuccess("Sent for review. Your call limits lift once it's approved.");
      onOpenChange(false);
    } catch (error) {
      toastError(apiErrorMessage(error) ?? "Could not send your documents. Please try again.");
    } finally {
      setSending(false);
    }
  };

  const outstanding = form?.outstanding ?? 0;
  const label = sending ? "Submitting…" : form && outstanding > 0 ? `${outstanding} still needed` : "Submit for review";
  const ready = form !== null && country !== null && outstanding === 0 && !sending;

  return (
    <DialogShell
      open={open}
      onOpenChange={onOpenChange}
      title="Verify your business"
      width={520}
      footer={
        <>
          <ActionButton variant="secondary" onClick={() => onOpenChange(false)}>
            Cancel
          </ActionButton>
          <ActionButton disabled={!ready} onClick={() => void submit()}>
            {label}
          </ActionButton>
        </>
      }
    >
      <p className="text-[13px] leading-[20px] text-fg-muted">
        {shownCountry ?? "Your country"} asks for these before we can verify your account. Only Quillmere and the number regulator see them.
      </p>
      {country && requirementsForm ? (
        requirementsForm({ isoCountry: country, numberType: "local", onStateChange: setForm })
      ) : (
        <div data-loading="" aria-busy="true" aria-label="Loading requirements" className="flex flex-col gap-2">
          <div className="h-9 animate-pulse rounded-md bg-hover" />
          <div className="h-9 animate-pulse rounded-md bg-hover" />
          <div className="h-9 w-2/3 animate-pulse rounded-md bg-hover" />
        </div>
      )}
    </DialogShell>
  );
}
