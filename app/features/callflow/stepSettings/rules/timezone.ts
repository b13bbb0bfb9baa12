// A custom-hours step stores its zone's IANA identifier; the picker works on
// zone records, so the two are matched by `timezone_identifier`.
import type { TimezoneChoice } from "../../../../lib/schedule/timezones";

/** The picker's value: the zone whose identifier the step holds. */
export const zoneForStep = (zones: readonly TimezoneChoice[], identifier: unknown): TimezoneChoice | null =>
  typeof identifier === "string" && identifier !== "" ? (zones.find((z) => z.timezone_identifier === identifier) ?? null) : null;

/** What a pick stores: the identifier, never the zone's id. */
export const stepTimezone = (zone: TimezoneChoice): string => zone.timezone_identifier;

/** The number's own zone as an identifier, from its hours' zone id; null without hours. */
export const numberZoneIdentifier = (zones: readonly TimezoneChoice[], zoneId: string | null | undefined): string | null =>
  zoneId ? (zones.find((z) => z.id === zoneId)?.timezone_identifier ?? null) : null;
