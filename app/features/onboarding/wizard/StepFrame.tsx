import type { ReactNode } from "react";
import { LogOutButton } from "../layout/LogOutButton";
import { OnboardingLayout } from "../layout/OnboardingLayout";

/** A wizard step: the onboarding layout with the log-out button at the top right. */
export function StepFrame(props: { heading: ReactNode; text?: ReactNode; children?: ReactNode; footer?: ReactNode }) {
  return <OnboardingLayout corner={<LogOutButton />} {...props} />;
}
