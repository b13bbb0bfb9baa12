import { getCountryCallingCode, parsePhoneNumberFromString, type CountryCode } from "libphonenumber-js";
import { countryByIso } from "../../../ui/inputs/countries";

/** What the service keeps of a new team's onboarding. */
export interface OnboardingStatus {
  usage_type?: "business" | "personal" | null;
  phone_verification_required?: boolean;
  phone_verified?: boolean;
  documents?: "not_asked" | "owed" | "in_review" | "waived" | "approved" | string;
  owed_a_number?: boolean;
  onboarding_completed?: boolean;
  country?: string | null;
  setup_window_owed?: boolean;
}

export type OnboardingStep = "about-you" | "verify-phone" | "documents" | "in-review" | "choose-number" | "all-set";

/** The step the status asks for next. */
export function stepDue(status: OnboardingStatus): OnboardingStep {
  if (!status.usage_type) return "about-you";
  if (status.phone_verification_required && !status.phone_verified) return "verify-phone";
  if (status.documents === "owed") return "documents";
  if (status.documents === "in_review") return "in-review";
  if (status.owed_a_number) return "choose-number";
  return "all-set";
}

/** Steps the home's set-up window takes over when it is on. */
export const SETUP_WINDOW_STEPS: ReadonlySet<OnboardingStep> = new Set(["choose-number", "all-set"]);

/** The countries a team can be set up in, by English name. */
export const SUPPORTED_COUNTRIES = ["GB", "GH", "NG", "ZA", "KE"]
  .map((iso) => ({ iso, name: countryName(iso) }))
  .sort((a, b) => a.name.localeCompare(b.name, "en"));

export function isSupportedCountry(iso: string | null | undefined): iso is string {
  return !!iso && SUPPORTED_COUNTRIES.some((c) => c.iso === iso.toUpperCase());
}

export function countryName(iso: string): string {
  return countryByIso(iso)?.name ?? iso;
}

/**
 * The number in E.164 when it is a valid number of `iso` (and of that
 * country's calling code), else null: a number of another country typed
 * with its own prefix is not one of this country's.
 */
export function phoneForCountry(typed: string, iso: string): string | null {
  const region = iso.toUpperCase() as CountryCode;
  let callingCode: string;
  try {
    callingCode = getCountryCallingCode(region);
  } catch {
    return null;
  }
  const parsed = parsePhoneNumberFromString(typed, region);
  if (!parsed || !parsed.isValid() || parsed.countryCallingCode !== callingCode || parsed.country !== region) return null;
  return parsed.number;
}
