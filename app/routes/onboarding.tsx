import { redirect } from "react-router";
import { PagePlaceholder } from "../features/boot/PagePlaceholder";
import { ApiError, onboardingStatus, tokenStore } from "../lib/api";
import { bootServiceClient } from "../features/boot/bootServiceClient";

interface OnboardingStatus {
  onboarding_completed?: boolean;
  [field: string]: unknown;
}

export async function clientLoader() {
  if (!tokenStore.hasStoredToken()) {
    console.warn("[onboarding] no token in storage — redirecting to /login");
    throw redirect("/login");
  }
  bootServiceClient();
  let status: OnboardingStatus | undefined;
  try {
    const reply = await onboardingStatus<OnboardingStatus>();
    status = reply.success ? reply.data : undefined;
  } catch (error) {
    throw redirect(error instanceof ApiError && error.status === 401 ? "/login" : "/");
  }
  if (!status || status.onboarding_completed) throw redirect("/");
  return { status };
}

export default function Onboarding() {
  return <PagePlaceholder title="Set up your workspace" />;
}
