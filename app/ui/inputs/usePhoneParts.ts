import { getCountryCallingCode, parsePhoneNumberFromString, type CountryCode } from "libphonenumber-js";
import { useRef, useState } from "react";
import { countryByIso } from "./countries";

/** Splits a stored number into its country and national digits. */
export function splitNumber(e164: string | null | undefined, defaultCountry: string): { iso: string; national: string } {
  if (e164) {
    try {
      const parsed = parsePhoneNumberFromString(e164);
      if (parsed) return { iso: parsed.country ?? defaultCountry, national: parsed.formatNational() };
    } catch {
      // fall through to the default
    }
  }
  return { iso: defaultCountry, national: "" };
}

/** The number the two parts make: E.164 when it parses in the country, else "+" calling code and digits. */
export function joinNumber(iso: string, national: string): string | null {
  if (!national.trim()) return null;
  const country = countryByIso(iso);
  try {
    const parsed = parsePhoneNumberFromString(national, country ? { defaultCountry: country.iso as CountryCode } : undefined);
    if (parsed) return parsed.number;
  } catch {
    // not parseable: keep what the user typed
  }
  const code = country ? getCountryCallingCode(country.iso as CountryCode) : "";
  return `+${code}${national.replace(/\D/g, "")}`;
}

export function usePhoneParts(initial: string | null | undefined, onChange: (e164: string | null) => void, defaultCountry = "US") {
  const [parts, setParts] = useState(() => splitNumber(initial, defaultCountry));
  const onChangeRef = useRef(onChange);
  onChangeRef.current = onChange;

  const update = (next: { iso: string; national: string }) => {
    setParts(next);
    onChangeRef.current(joinNumber(next.iso, next.national));
  };

  return {
    iso: parts.iso,
    national: parts.national,
    setIso: (iso: string) => update({ ...parts, iso }),
    setNational: (national: string) => update({ ...parts, national }),
  };
}
