import { useQuery } from "@tanstack/react-query";
import { checkCompliance, onboardingStatus, retryThrice } from "../../../lib/api";
import { complianceKeys } from "../../../lib/compliance";
import { observeVerification, upsertVerification, useObservableRecords } from "../../../lib/db";
import { usePermissions, useProfile } from "../../../lib/profile";
import { isUnverified, verificationStanding, whoFiles, type RequirementsCheck, type Standing } from "./standing";

interface OnboardingStatus {
  documents?: unknown;
  country?: unknown;
}

async function readOnboardingStatus(): Promise<OnboardingStatus> {
  const reply = await onboardingStatus<OnboardingStatus>();
  return reply.success && reply.data ? reply.data : {};
}

/** Reads the documents state and keeps it in the local verification row. */
async function refreshVerification(): Promise<string | null> {
  const status = await readOnboardingStatus();
  if (status.documents !== undefined) await upsertVerification([{ documents: status.documents }]);
  return typeof status.documents === "string" ? status.documents : null;
}

async function readCountry(): Promise<string | null> {
  const status = await readOnboardingStatus();
  return typeof status.country === "string" && status.country ? status.country.toUpperCase() : null;
}

async function readCheck(country: string): Promise<RequirementsCheck | null> {
  const reply = await checkCompliance<RequirementsCheck>(country, "local");
  return reply.success && reply.data ? reply.data : null;
}

export interface VerificationStandingView {
  unverified: boolean;
  standing: Standing;
  /** The team's country (ISO code), once known. */
  country: string | null;
}

/** Whether the account is still unverified, and what stands between it and verification. */
export function useVerificationStanding(enabled = true): VerificationStandingView {
  useQuery({
    queryKey: ["compliance", "verification"],
    queryFn: refreshVerification,
    enabled,
    refetchOnWindowFocus: false,
    retry: retryThrice,
  });
  const row = useObservableRecords(enabled ? "banner-verification" : null, observeVerification).records[0] ?? null;
  const unverified = isUnverified(row?.documents);
  const profile = useProfile();
  const { canManageNumbers } = usePermissions();
  const filer = whoFiles(profile !== null, canManageNumbers);
  const wantsCheck = enabled && unverified && filer === "file";
  const country = useQuery({
    queryKey: ["onboarding", "country"],
    queryFn: readCountry,
    enabled: wantsCheck,
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    retry: retryThrice,
  }).data ?? null;
  // Read again whenever the verification row is synced anew, and, being a
  // compliance read, after every compliance write.
  const check = useQuery({
    queryKey: [...complianceKeys.check({ country: country ?? "", numberType: "local" }), row?.syncedAt ?? 0],
    queryFn: () => readCheck(country!),
    enabled: wantsCheck && country !== null,
    refetchOnWindowFocus: false,
    retry: retryThrice,
  });
  const standing = verificationStanding(filer, check.data ?? null);
  return { unverified, standing, country };
}
