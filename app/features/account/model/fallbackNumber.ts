// The fallback number's country and when its "save" shows.
import { parsePhoneNumberFromString, type CountryCode } from "libphonenumber-js";
import { countryOfNumber } from "../../../lib/phone/phoneNumbers";

/** The most common country of the workspace's numbers (ties: the one met first), else "US". */
export function fallbackCountry(numbers: readonly string[]): string {
  const counts = new Map<string, number>();
  for (const e164 of numbers) {
    const country = countryOfNumber(e164);
    if (country) counts.set(country, (counts.get(country) ?? 0) + 1);
  }
  let best: string | null = null;
  for (const [country, n] of counts) if (best === null || n > counts.get(best)!) best = country;
  return best ?? "US";
}

/**
 * What "save" would send, or undefined when it is not shown: null when the
 * input was emptied while a number is saved, else the typed number's E.164
 * form when it is valid and differs from the saved one.
 */
export function fallbackToSave(enabled: boolean, saved: string | null, iso: string, national: string): string | null | undefined {
  if (!enabled) return undefined;
  if (national.trim() === "") return saved ? null : undefined;
  try {
    const parsed = parsePhoneNumberFromString(national, iso as CountryCode);
    if (!parsed || !parsed.isValid()) return undefined;
    return parsed.number === saved ? undefined : parsed.number;
  } catch {
    return undefined;
  }
}
