import { queryOptions } from "@tanstack/react-query";
import { onboardingStatus } from "../../../lib/api";
import type { OnboardingStatus } from "./onboardingStatus";

export const onboardingStatusKey = ["auth", "onboarding-status"] as const;

/** The onboarding status as the wizard reads it; only the in-review step asks again by itself. */
export const onboardingStatusQuery = queryOptions({
  queryKey: onboardingStatusKey,
  queryFn: async (): Promise<OnboardingStatus> => (await onboardingStatus<OnboardingStatus>()).data ?? {},
  retry: false,
  staleTime: Infinity,
  refetchOnWindowFocus: false,
  refetchOnReconnect: false,
});
