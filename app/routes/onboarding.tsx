import { redirect, useLoaderData } from "react-router";
import { ApiError, onboardingStatus, queryClient, tokenStore } from "../lib/api";
import { bootServiceClient } from "../features/boot/bootServiceClient";
import { OnboardingWizard, onboardingStatusQuery, type OnboardingStatus } from "../features/onboarding";
import { onboardingNumberChoice, onboardingRequirementsForm } from "./composition/onboardingSlots";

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
  // The wizard reads the status through the query cache: it starts from this answer.
  queryClient.setQueryData(onboardingStatusQuery.queryKey, status);
  return { status };
}

export default function Onboarding() {
  const { status } = useLoaderData<typeof clientLoader>();
  return <OnboardingWizard initialStatus={status} requirementsForm={onboardingRequirementsForm} numberChoice={onboardingNumberChoice} />;
}
