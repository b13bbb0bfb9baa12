import { useQuery, useQueryClient } from "@tanstack/react-query";
import { useCallback, useEffect, useState } from "react";
import { useNavigate } from "react-router";
import { useFlag } from "../../../lib/flags";
import { useFunnelStep } from "../../../lib/funnel";
import type { RequirementsFormSlot } from "../../banners";
import { POST_CHECKOUT_MARKER_KEY } from "../../session";
import { AboutYouStep } from "./AboutYouStep";
import { AllSetStep } from "./AllSetStep";
import { ChooseNumberStep } from "./ChooseNumberStep";
import { DocumentsStep } from "./DocumentsStep";
import { InReviewStep } from "./InReviewStep";
import { SETUP_WINDOW_STEPS, stepDue, type OnboardingStatus, type OnboardingStep } from "./onboardingStatus";
import type { NumberChoiceSlot } from "./slots";
import { onboardingStatusQuery } from "./statusQuery";
import { VerifyPhoneStep } from "./VerifyPhoneStep";

export interface OnboardingWizardProps {
  /** The status the route's loader read. */
  initialStatus: OnboardingStatus;
  requirementsForm?: RequirementsFormSlot;
  numberChoice?: NumberChoiceSlot;
}

/** A step the user asked for, shown until the status changes. */
interface ChosenStep {
  step: OnboardingStep;
  status: OnboardingStatus;
}

export function OnboardingWizard({ initialStatus, requirementsForm, numberChoice }: OnboardingWizardProps) {
  const navigate = useNavigate();
  const queryClient = useQueryClient();
  const { data: status = initialStatus } = useQuery({ ...onboardingStatusQuery, initialData: initialStatus });
  const [country, setCountry] = useState<string | null>(initialStatus.country ? initialStatus.country.toUpperCase() : null);
  const [chosen, setChosen] = useState<ChosenStep | null>(null);
  const handOver = useFlag("enable_setup_window_web");

  const step: OnboardingStep = chosen && chosen.status === status ? chosen.step : stepDue(status);
  const handedOver = handOver && SETUP_WINDOW_STEPS.has(step);
  useFunnelStep(handedOver ? null : step);

  // Rejects when the status can't be read, so the step that asked can say so.
  const refresh = useCallback(async () => {
    await queryClient.refetchQueries({ queryKey: onboardingStatusQuery.queryKey, exact: true }, { throwOnError: true });
  }, [queryClient]);
  // After a step the wizard moves on by itself: a failed read leaves that step shown.
  const refreshQuietly = () => void refresh().catch(() => undefined);
  const show = (next: OnboardingStep) => setChosen({ step: next, status: queryClient.getQueryData(onboardingStatusQuery.queryKey) ?? status });

  const finish = useCallback(() => {
    try {
      window.sessionStorage.removeItem(POST_CHECKOUT_MARKER_KEY);
    } catch {
      // no session storage: no marker either
    }
    navigate("/", { replace: true });
  }, [navigate]);

  useEffect(() => {
    if (handedOver) finish();
  }, [handedOver, finish]);
  if (handedOver) return null;

  switch (step) {
    case "about-you":
      return (
        <AboutYouStep
          country={country}
          onSaved={async (picked) => {
            setCountry(picked);
            await refresh();
          }}
        />
      );
    case "verify-phone":
      return <VerifyPhoneStep country={country} onVerified={refresh} />;
    case "documents":
      return (
        <DocumentsStep
          country={country}
          requirementsForm={requirementsForm}
          onSubmitted={() => {
            show("in-review");
            refreshQuietly();
          }}
        />
      );
    case "in-review":
      return <InReviewStep onReplace={() => show("documents")} />;
    case "choose-number":
      return (
        <ChooseNumberStep
          country={country}
          numberChoice={numberChoice}
          onBought={() => {
            show("all-set");
            refreshQuietly();
          }}
          onLater={() => show("all-set")}
        />
      );
    case "all-set":
      return <AllSetStep onFinish={finish} />;
  }
}
