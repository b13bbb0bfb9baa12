// A number's business hours: reading the record, and writes that start from
// the stored record and replace only what changed.
import { getBusinessHoursByPhoneNumber, syncPhoneNumberBusinessHoursFromAPI, type PhoneNumberBusinessHours } from "../db";
import { getPhoneNumberBusinessHours, runGuardedMutation, updatePhoneNumberBusinessHours } from "../api";
import { readSpecialDates, type SpecialDate } from "../schedule/holidays";
import { weekFromService, weekToService, type ServiceDay } from "../schedule/weeklyHours";
import { isServiceRecordLike, storeBusinessHoursRecord } from "./storeRecords";
import { numberWrites, type WriteQueue } from "./writeQueue";
import type { WriteResult } from "./numberWrites";

export const BUSINESS_HOURS_FAILURE = "Failed to update business hours";
export const NOT_LOADED = "Business hours haven't loaded yet";

export interface BusinessHoursView {
  enabled: boolean;
  timezone: { id: string | null; name: string | null; utc_offset: string | null };
  days: unknown;
  outOfHoursAction: { type: string; voicemail_id?: string | null };
  specialDates: SpecialDate[];
  syncedAt: number;
}

export interface BusinessHoursChange {
  enabled?: boolean;
  timezone_id?: string;
  days?: ServiceDay[];
  out_of_hours_action?: Record<string, unknown>;
  special_dates?: SpecialDate[];
}

const text = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

export function businessHoursView(row: PhoneNumberBusinessHours): BusinessHoursView {
  const tz = row.timezone && typeof row.timezone === "object" ? (row.timezone as Record<string, unknown>) : {};
  const action = row.outOfHoursAction && typeof row.outOfHoursAction === "object" ? (row.outOfHoursAction as Record<string, unknown>) : null;
  return {
    enabled: row.enabled === true,
    timezone: { id: text(tz.id), name: text(tz.name), utc_offset: text(tz.utc_offset) },
    days: row.days,
    outOfHoursAction: action && text(action.type) ? { type: action.type as string, voicemail_id: text(action.voicemail_id) } : { type: "end_call" },
    specialDates: readSpecialDates(row.specialDates),
    syncedAt: row.syncedAt,
  };
}

export interface ZoneChoice {
  id: string;
  name: string | null;
  utc_offset: string | null;
  timezone_identifier?: string | null;
}

/**
 * Where a number without business hours starts: switched off, every day
 * closed (each opens at 09:00–17:00), no special dates, calls ended out of
 * hours, in the device's own zone when the list holds it, else the first
 * listed one, so the first write has a zone the service knows.
 */
export function unsetBusinessHours(zones: readonly ZoneChoice[], deviceZone: string = Intl.DateTimeFormat().resolvedOptions().timeZone): BusinessHoursView {
  const zone = zones.find((z) => z.timezone_identifier === deviceZone) ?? zones[0] ?? null;
  return {
    enabled: false,
    timezone: { id: zone?.id ?? null, name: zone?.name ?? null, utc_offset: zone?.utc_offset ?? null },
    days: [],
    outOfHoursAction: { type: "end_call" },
    specialDates: [],
    syncedAt: 0,
  };
}

/**
 * The write body: the stored `enabled`, `timezone_id` and `days`, with the
 * change laid over them. The days always go out as all seven entries; a
 * stored record may lack the days it has no hours for.
 */
export function businessHoursBody(stored: BusinessHoursView, change: BusinessHoursChange): Record<string, unknown> {
  const body: Record<string, unknown> = {
    enabled: stored.enabled,
    timezone_id: stored.timezone.id,
    days: weekToService(weekFromService(stored.days)),
  };
  for (const [key, value] of Object.entries(change)) if (value !== undefined) body[key] = value;
  return body;
}

/** Reads the number's record and stores it. */
export async function refreshBusinessHours(numberId: string): Promise<true> {
  const reply = await getPhoneNumberBusinessHours(numberId);
  const data = (reply as { data?: unknown }).data;
  if (isServiceRecordLike(data)) await syncPhoneNumberBusinessHoursFromAPI({ ...data, phone_number_id: (data.phone_number_id as string) ?? numberId });
  return true;
}

/**
 * A business-hours write, queued behind the number's other writes; the
 * change is laid over the record stored when it runs, so a second quick
 * edit builds on what the first one stored. `unset` is what a number the
 * service holds no record for starts from (the first write creates it).
 */
export function writeBusinessHours(
  numberId: string,
  change: BusinessHoursChange | ((stored: BusinessHoursView) => BusinessHoursChange),
  queue: WriteQueue = numberWrites,
  unset: BusinessHoursView | null = null,
): Promise<WriteResult> {
  return queue.run(numberId, async () => {
    const row = await getBusinessHoursByPhoneNumber(numberId);
    if (!row && !unset) return { success: false, error: NOT_LOADED };
    const stored = row ? businessHoursView(row) : unset!;
    const body = businessHoursBody(stored, typeof change === "function" ? change(stored) : change);
    return runGuardedMutation(() => updatePhoneNumberBusinessHours(numberId, body), {
      failureMessage: BUSINESS_HOURS_FAILURE,
      onSuccess: async (reply) => {
        const data = (reply as { data?: unknown }).data;
        if (isServiceRecordLike(data)) await storeBusinessHoursRecord(data, numberId);
      },
    });
  });
}
