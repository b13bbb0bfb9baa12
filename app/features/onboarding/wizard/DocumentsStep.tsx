import { useRef, useState } from "react";
import { submitCompliance } from "../../../lib/api";
import { error as toastError } from "../../../ui/foundations/toastStore";
import type { RequirementsFormSlot, RequirementsFormState } from "../../banners";
import { LayoutButton } from "../layout/OnboardingLayout";
import { failureText } from "../signup/failureText";
import { countryName } from "./onboardingStatus";
import { StepFrame } from "./StepFrame";

interface DocumentsStepProps {
  country: string | null;
  requirementsForm?: RequirementsFormSlot;
  onSubmitted: () => void;
}

export function DocumentsStep({ country, requirementsForm, onSubmitted }: DocumentsStepProps) {
  const [form, setForm] = useState<RequirementsFormState | null>(null);
  const [sending, setSending] = useState(false);
  // The form state whose answers are saved: a retry after a failed submission
  // sends the submission again without saving (and uploading) them twice.
  const savedFor = useRef<RequirementsFormState | null>(null);

  const submit = async () => {
    if (!form || !country || sending || form.outstanding > 0) return;
    setSending(true);
    try {
      if (savedFor.current !== form) {
        await form.save();
        savedFor.current = form;
      }
      await submitCompliance(country, "local");
    } catch (error) {
      setSending(false);
      toastError(failureText(error));
      return;
    }
    setSending(false);
    onSubmitted();
  };

  const outstanding = form?.outstanding ?? 0;
  const label = sending ? "Submitting…" : form && outstanding > 0 ? `${outstanding} still needed` : "Submit for review";
  const ready = form !== null && country !== null && outstanding === 0 && !sending;

  return (
    <StepFrame
      heading="Verify your business"
      text={`${country ? countryName(country) : "Your country"} asks for these before we can give you a number there.`}
      footer={<p className="text-[13px] leading-[18px] text-fg-muted">Only Quillmere and the number regulator see these.</p>}
    >
      <div data-private="" className="flex flex-col gap-4">
        {country && requirementsForm ? (
          requirementsForm({ isoCountry: country, numberType: "local", onStateChange: setForm })
        ) : (
          <div aria-busy="true" aria-label="Loading requirements" className="flex flex-col gap-2">
            <div className="h-9 animate-pulse rounded-md bg-hover" />
            <div className="h-9 animate-pulse rounded-md bg-hover" />
            <div className="h-9 w-2/3 animate-pulse rounded-md bg-hover" />
          </div>
        )}
      </div>
      <LayoutButton disabled={!ready} onClick={() => void submit()}>
        {label}
      </LayoutButton>
    </StepFrame>
  );
}
