import { useEffect, useRef } from "react";
import { useComplianceCheck, useRequirementsForm } from "../../../lib/compliance";
import { error as toastError } from "../../../ui/foundations/toastStore";
import { FormLoading, ReadFailed } from "./Loading";
import { RequirementsList } from "./RequirementsList";

export interface CountryFormState {
  outstanding: number;
  /** Saves the answered pieces; throws when one is refused. The caller submits. */
  save: () => Promise<void>;
}

export interface CountryRequirementsFormProps {
  isoCountry: string;
  numberType: "local";
  onStateChange: (state: CountryFormState) => void;
}

/**
 * The requirements form for a country and number type, for a dialog that
 * submits it itself (the account-verification documents dialog, set-up):
 * the form saves the pieces, the dialog then submits and reports.
 */
export function CountryRequirementsForm({ isoCountry, numberType, onStateChange }: CountryRequirementsFormProps) {
  const { check, isLoading, isError, retry } = useComplianceCheck({ country: isoCountry, numberType });
  const form = useRequirementsForm(check, toastError);
  const save = useRef(form.savePieces);
  save.current = form.savePieces;
  const report = useRef(onStateChange);
  report.current = onStateChange;
  const ready = form.ready;
  // Not ready: nothing is reported, so the dialog keeps its button disabled.
  const outstanding = ready ? form.outstanding : -1;
  useEffect(() => {
    if (outstanding >= 0) report.current({ outstanding, save: () => save.current() });
  }, [outstanding]);

  if (isError && !check) return <ReadFailed text="Could not load what this country asks for." onRetry={retry} />;
  if (isLoading || !ready) return <FormLoading />;
  return <RequirementsList form={form} />;
}
