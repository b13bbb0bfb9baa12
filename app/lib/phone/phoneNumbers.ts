import { AsYouType, parsePhoneNumberFromString, type CountryCode, type PhoneNumber } from "libphonenumber-js";
import metadata from "libphonenumber-js/metadata.min.json";

/**
 * The region of the browser's locale ("en-GB" and "zh-Hans-CN" give "GB" and
 * "CN") when it is a two-letter country; none for a locale without one, a
 * numeric area such as "es-419" or a tag that does not parse.
 */
export function localeRegion(): string | null {
  if (typeof navigator === "undefined" || !navigator.language) return null;
  let region: string | undefined;
  try {
    region = new Intl.Locale(navigator.language).region;
  } catch {
    return null;
  }
  return region && /^[A-Z]{2}$/i.test(region) ? region.toUpperCase() : null;
}

const asCountry = (region: string | null | undefined): CountryCode | undefined =>
  region && region.toUpperCase() in metadata.countries ? (region.toUpperCase() as CountryCode) : undefined;

/** Formats what the user has typed so far; dial codes with * or # stay as typed. */
export function formatAsYouType(value: string, region?: string | null): string {
  if (!value) return "";
  if (value.includes("*") || value.includes("#")) return value;
  try {
    const formatter = value.startsWith("+") ? new AsYouType() : new AsYouType(asCountry(region) ?? "US");
    return formatter.input(value);
  } catch {
    return value;
  }
}

const parseValid = (text: string, country?: CountryCode): PhoneNumber | null => {
  try {
    const parsed = parsePhoneNumberFromString(text, country ? { defaultCountry: country } : undefined);
    return parsed?.isValid() ? parsed : null;
  } catch {
    return null;
  }
};

export interface ToE164Options {
  countryCode?: string | null;
  userRegion?: string | null;
}

/**
 * The E.164 form of a typed number, read in the user's own context: as an
 * international number, then in the given country, then in the user's region.
 * Without either region a national number is not read at all: guessing a
 * country could turn it into a valid number of the wrong country and send a
 * call or a text to someone else.
 */
export function toE164(text: string, { countryCode, userRegion }: ToE164Options = {}): string | null {
  if (!text || !text.trim()) return null;
  const attempts: Array<CountryCode | undefined> = [undefined, asCountry(countryCode), asCountry(userRegion)];
  for (const [i, country] of attempts.entries()) {
    if (i > 0 && !country) continue;
    const parsed = parseValid(text, country);
    if (parsed) return parsed.number;
  }
  return null;
}

/** The number's country, else the main country of its calling code. */
export function countryOfNumber(e164: string | null | undefined): string | null {
  if (!e164) return null;
  try {
    const parsed = parsePhoneNumberFromString(e164);
    if (!parsed) return null;
    if (parsed.country) return parsed.country;
    const codes = (metadata.country_calling_codes as Record<string, string[]>)[parsed.countryCallingCode];
    return codes?.[0] ?? null;
  } catch {
    return null;
  }
}

export function dialRegion({ fromLine, userRegion }: { fromLine?: string | null; userRegion?: string | null }): string | null {
  return countryOfNumber(fromLine) ?? userRegion ?? null;
}

export const toE164ForLine = (text: string, fromLine?: string | null) =>
  toE164(text, { countryCode: countryOfNumber(fromLine), userRegion: localeRegion() });

export const formatForLine = (text: string, fromLine?: string | null) =>
  formatAsYouType(text, countryOfNumber(fromLine) ?? localeRegion());

export const formatForLocale = (text: string) => formatAsYouType(text, localeRegion());

const displayCache = new Map<string, string>();

/** A stored number as the user reads it: national in their own country, international elsewhere. */
export function displayNumber(e164: string | null | undefined): string {
  if (!e164) return "";
  const region = localeRegion();
  const key = `${region ?? ""}|${e164}`;
  const cached = displayCache.get(key);
  if (cached !== undefined) return cached;
  let parsed: PhoneNumber | undefined;
  try {
    parsed = parsePhoneNumberFromString(e164) ?? parsePhoneNumberFromString(e164, { defaultCountry: asCountry(region) });
  } catch {
    parsed = undefined;
  }
  const shown = !parsed ? e164 : parsed.country && parsed.country === region ? parsed.formatNational() : parsed.formatInternational();
  displayCache.set(key, shown);
  return shown;
}
