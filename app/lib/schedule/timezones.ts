// The timezone list as pickers show it.

export interface TimezoneChoice {
  id: string;
  name: string;
  utc_offset: string;
  timezone_identifier: string;
}

/**
 * All zones while the query is empty or is the chosen zone's name; else the
 * zones whose name, UTC offset or identifier contains it (any case).
 */
export function filterTimezones(zones: readonly TimezoneChoice[], query: string, chosenName: string | null): readonly TimezoneChoice[] {
  const q = query.trim().toLowerCase();
  if (q === "" || (chosenName !== null && q === chosenName.trim().toLowerCase())) return zones;
  return zones.filter((z) => [z.name, z.utc_offset, z.timezone_identifier].some((v) => (v ?? "").toLowerCase().includes(q)));
}
