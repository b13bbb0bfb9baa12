// Calendar booking as the section and dialog show it: provider names, status
// texts, durations and days, the form's defaults, blocked periods as
// calendar dates, and the body a save sends.
import { DateFormatter, parseDate, type CalendarDate } from "@internationalized/date";

export type Provider = "google" | "calcom";

export interface Connection {
  id: string;
  provider: Provider;
  account: string;
  state: string;
  stateReason: string | null;
}

export interface CalendarTarget {
  reference: string;
  label: string;
  writable: boolean;
  duration_minutes: number | null;
}

export interface BlockedPeriod {
  from: string;
  to: string;
}

export interface NumberBooking {
  connection_id: string;
  target_ref: string;
  target_label: string | null;
  duration_minutes: number;
  conflict_refs: string[];
  buffer_minutes: number;
  minimum_notice_minutes: number;
  increment_minutes: number;
  window_days: number;
  blocked_periods: BlockedPeriod[];
}

export const PROVIDER_NAMES: Record<Provider, string> = { google: "Google Calendar", calcom: "Cal.com" };

export function statusText(c: Pick<Connection, "state" | "stateReason">): string | null {
  if (c.state === "reconnect") return c.stateReason || "Needs reconnecting";
  if (c.state === "off") return "Turned off";
  return null;
}

export function durationText(minutes: number): string {
  if (minutes === 0) return "None";
  if (minutes < 60) return `${minutes} minutes`;
  if (minutes % 60 === 0) return minutes === 60 ? "1 hour" : `${minutes / 60} hours`;
  return `${minutes} minutes`;
}

export const dayText = (days: number) => (days === 1 ? "1 day" : `${days} days`);

export const DURATIONS = [15, 30, 45, 60, 90];
export const BUFFERS = [0, 15, 30, 45, 60];
export const NOTICES = [0, 30, 60, 120, 240, 1440];
export const INCREMENTS = [5, 10, 15, 30, 60];
export const WINDOWS = [7, 14, 30, 60, 90, 365];

export interface BookingForm {
  connectionId: string | null;
  targetRef: string | null;
  targetLabel: string | null;
  duration: number;
  conflicts: string[];
  buffer: number;
  notice: number;
  increment: number;
  window: number;
  blocked: BlockedPeriod[];
}

/** The form an opening starts from: the booking's values, else the defaults. */
export function initialBookingForm(booking: NumberBooking | null, connections: readonly Connection[]): BookingForm {
  const own = booking && connections.some((c) => c.id === booking.connection_id) ? booking : null;
  const connectionId = own?.connection_id ?? connections[0]?.id ?? null;
  return {
    connectionId,
    targetRef: own?.target_ref ?? null,
    targetLabel: own?.target_label ?? null,
    duration: booking?.duration_minutes ?? 30,
    conflicts: booking ? [...booking.conflict_refs] : [],
    buffer: booking?.buffer_minutes ?? 30,
    notice: booking?.minimum_notice_minutes ?? 120,
    increment: booking?.increment_minutes ?? 15,
    window: booking?.window_days ?? 60,
    blocked: booking ? booking.blocked_periods.map((p) => ({ ...p })) : [],
  };
}

/** What a save sends, or the reason it cannot: a Cal.com event type's own length wins over the select. */
export function bookingBody(form: BookingForm, targets: readonly CalendarTarget[]): NumberBooking | string {
  const target = targets.find((t) => t.reference === form.targetRef);
  if (!form.connectionId || !form.targetRef || !target) return "Choose what this number books into";
  const conflicts = form.conflicts.filter((r) => r !== target.reference && targets.some((t) => t.reference === r));
  return {
    connection_id: form.connectionId,
    target_ref: target.reference,
    target_label: target.label || null,
    duration_minutes: target.duration_minutes ?? form.duration,
    conflict_refs: [target.reference, ...conflicts],
    buffer_minutes: form.buffer,
    minimum_notice_minutes: form.notice,
    increment_minutes: form.increment,
    window_days: form.window,
    blocked_periods: form.blocked,
  };
}

// --- blocked dates: calendar days, never instants (a "YYYY-MM-DD" read as a
// moment is midnight UTC, which is the day before west of Greenwich) ---

const isDay = (v: string) => /^\d{4}-\d{2}-\d{2}$/.test(v);

/** A period from the two fields; an empty end is the start day. Null when it cannot be added. */
export function periodOf(from: string, to: string): BlockedPeriod | null {
  if (!isDay(from)) return null;
  const end = to === "" ? from : to;
  if (!isDay(end) || parseDate(end).compare(parseDate(from)) < 0) return null;
  return { from, to: end };
}

export const samePeriod = (a: BlockedPeriod, b: BlockedPeriod) => a.from === b.from && a.to === b.to;

function format(day: string, locale: string, withYear: boolean): string {
  const date: CalendarDate = parseDate(day);
  // The day's midnight in UTC, written in UTC: the same day in every zone.
  const formatter = new DateFormatter(locale, { month: "short", day: "numeric", ...(withYear ? { year: "numeric" } : {}), timeZone: "UTC" });
  return formatter.format(date.toDate("UTC"));
}

/** The editor's button: "None", one period's date or dates (no year), or "<n> periods". */
export function blockedButtonText(periods: readonly BlockedPeriod[], locale = "en-US"): string {
  if (periods.length === 0) return "None";
  if (periods.length > 1) return `${periods.length} periods`;
  const [p] = periods;
  return p!.from === p!.to ? format(p!.from, locale, false) : `${format(p!.from, locale, false)} – ${format(p!.to, locale, false)}`;
}

/** A period in the popover's list, with years. */
export function periodText(p: BlockedPeriod, locale = "en-US"): string {
  return p.from === p.to ? format(p.from, locale, true) : `${format(p.from, locale, true)} — ${format(p.to, locale, true)}`;
}

export function connectionOf(raw: { serverId: string; provider?: string | null; accountLabel?: string | null; state?: string | null; stateReason?: string | null }): Connection {
  return { id: raw.serverId, provider: raw.provider === "calcom" ? "calcom" : "google", account: raw.accountLabel ?? "", state: raw.state ?? "on", stateReason: raw.stateReason ?? null };
}
