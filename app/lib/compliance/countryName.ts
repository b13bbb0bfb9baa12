// Country names as the regions of the Unicode CLDR name them in English
// ("U.S. Outlying Islands"); a code without a name shows as itself.

const names = (() => {
  try {
    return new Intl.DisplayNames(["en"], { type: "region", fallback: "none" });
  } catch {
    return null;
  }
})();

export function countryName(iso: string | null | undefined): string {
  const code = (iso ?? "").toUpperCase();
  if (!/^[A-Z]{2}$/.test(code)) return code;
  try {
    return names?.of(code) ?? code;
  } catch {
    return code;
  }
}
