import { getCountries, getCountryCallingCode, getExampleNumber, type CountryCode } from "libphonenumber-js";
import examples from "libphonenumber-js/mobile/examples";
// The flags' style sheet (every flag inlined, some 400 KB) comes with the
// code that draws flags, not with every page.
import "flag-icons/css/flag-icons.min.css";

export interface Country {
  iso: string;
  name: string;
  dialCode: string;
}

const regionNames = (() => {
  try {
    return new Intl.DisplayNames(["en"], { type: "region", fallback: "none" });
  } catch {
    return null;
  }
})();

const regionName = (iso: string) => {
  try {
    return regionNames?.of(iso) ?? iso;
  } catch {
    return iso;
  }
};

/** Every country and region the phone library knows, sorted by English name. */
export const countries: readonly Country[] = getCountries()
  .map((iso) => ({ iso, name: regionName(iso), dialCode: `+${getCountryCallingCode(iso)}` }))
  .sort((a, b) => a.name.localeCompare(b.name, "en"));

const byIso = new Map(countries.map((c) => [c.iso, c]));

export const countryByIso = (iso: string | null | undefined): Country | undefined => (iso ? byIso.get(iso.toUpperCase()) : undefined);

/** flag-icons classes; Ascension and Tristan da Cunha are drawn as parts of Saint Helena. */
export function flagClass(iso: string): string {
  const code = iso.toLowerCase();
  if (code === "ac" || code === "ta") return `fi fi-sh-${code}`;
  return `fi fi-${code}`;
}

/** The mobile example number of a country in national digits ("2015550123" for US); placeholders only. */
export function exampleNumber(iso: string): string | null {
  const country = countryByIso(iso);
  if (!country) return null;
  return getExampleNumber(country.iso as CountryCode, examples)?.nationalNumber ?? null;
}

/** The example number written nationally, for a phone field's placeholder. */
export function examplePlaceholder(iso: string): string | null {
  const country = countryByIso(iso);
  if (!country) return null;
  return getExampleNumber(country.iso as CountryCode, examples)?.formatNational() ?? null;
}

/** Rows whose name contains the query, or whose dial code starts with the typed digits (a plus sign is ignored). */
export function filterCountries(list: readonly Country[], query: string): Country[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...list];
  const digits = q.replace(/^\+/, "");
  return list.filter((c) => c.name.toLowerCase().includes(q) || (digits !== "" && /^\d+$/.test(digits) && c.dialCode.slice(1).startsWith(digits)));
}
