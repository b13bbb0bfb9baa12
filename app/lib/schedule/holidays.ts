// Special dates: the days that don't follow the week. Date arithmetic is done
// on calendar dates at midnight UTC, so a clock change never moves a day;
// "today" is the user's own calendar date.

export interface SpecialDate {
  name: string | null;
  start_date: string;
  end_date: string;
  closed_all_day: boolean;
  from_time: string | null;
  to_time: string | null;
  every_year: boolean;
}

export interface Occurrence {
  start: string;
  end: string;
}

const DAY_MS = 86_400_000;
const WEEKDAYS = ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"] as const;
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;
const ISO = /^(\d{4})-(\d{2})-(\d{2})$/;

const pad = (n: number, width = 2) => String(n).padStart(width, "0");

/** Days since the epoch of an ISO date, or null when it is not a real date. */
export function dayNumber(iso: string): number | null {
  const m = ISO.exec(iso);
  if (!m) return null;
  const [y, mo, d] = [Number(m[1]), Number(m[2]), Number(m[3])];
  const ms = Date.UTC(y, mo - 1, d);
  const back = new Date(ms);
  if (back.getUTCFullYear() !== y || back.getUTCMonth() !== mo - 1 || back.getUTCDate() !== d) return null;
  return ms / DAY_MS;
}

export function isoOfDay(day: number): string {
  const d = new Date(day * DAY_MS);
  return `${pad(d.getUTCFullYear(), 4)}-${pad(d.getUTCMonth() + 1)}-${pad(d.getUTCDate())}`;
}

/** The user's local calendar date. */
export function localToday(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

/** The stored length of a date in days (0 for a single day). */
function lengthOf(date: Pick<SpecialDate, "start_date" | "end_date">): number {
  const a = dayNumber(date.start_date);
  const b = dayNumber(date.end_date);
  if (a === null || b === null) return 0;
  return Math.max(0, b - a);
}

/** A yearly date's occurrence starting in `year`, or null when its month and day don't exist then (29 February). */
function occurrenceIn(date: SpecialDate, year: number): { start: number; end: number } | null {
  const md = date.start_date.slice(5);
  const start = dayNumber(`${pad(year, 4)}-${md}`);
  if (start === null) return null;
  return { start, end: start + lengthOf(date) };
}

/**
 * The occurrence a list shows: a one-off date while it has not ended; a
 * yearly date's first occurrence from last year to four years ahead that
 * ends today or later. Null when there is none.
 */
export function upcomingOccurrence(date: SpecialDate, today: string): Occurrence | null {
  const t = dayNumber(today);
  if (t === null) return null;
  if (!date.every_year) {
    const end = dayNumber(date.end_date);
    return end !== null && end >= t ? { start: date.start_date, end: date.end_date } : null;
  }
  const year = Number(today.slice(0, 4));
  for (let y = year - 1; y <= year + 4; y += 1) {
    const o = occurrenceIn(date, y);
    if (o && o.end >= t) return { start: isoOfDay(o.start), end: isoOfDay(o.end) };
  }
  return null;
}

export interface ListedDate {
  date: SpecialDate;
  occurrence: Occurrence;
}

/** The dates the list shows, by occurrence start; past one-off dates stay stored but are not listed. */
export function upcomingDates(dates: readonly SpecialDate[], today: string): ListedDate[] {
  const listed: ListedDate[] = [];
  for (const date of dates) {
    const occurrence = upcomingOccurrence(date, today);
    if (occurrence) listed.push({ date, occurrence });
  }
  return listed.sort((a, b) => (a.occurrence.start < b.occurrence.start ? -1 : a.occurrence.start > b.occurrence.start ? 1 : 0));
}

/** Whether the date covers a calendar day; a yearly date by its occurrence starting in that day's year or the year before. */
export function coversDay(date: SpecialDate, day: number): boolean {
  if (!date.every_year) {
    const a = dayNumber(date.start_date);
    const b = dayNumber(date.end_date);
    return a !== null && b !== null && a <= day && day <= Math.max(a, b);
  }
  const year = new Date(day * DAY_MS).getUTCFullYear();
  for (const y of [year, year - 1]) {
    const o = occurrenceIn(date, y);
    if (o && o.start <= day && day <= o.end) return true;
  }
  return false;
}

function days(date: SpecialDate): number[] {
  const a = dayNumber(date.start_date);
  if (a === null) return [];
  const out: number[] = [];
  for (let d = a; d <= a + lengthOf(date); d += 1) out.push(d);
  return out;
}

/** Whether any calendar day of one date falls within the other. */
export function datesOverlap(a: SpecialDate, b: SpecialDate): boolean {
  return days(a).some((d) => coversDay(b, d)) || days(b).some((d) => coversDay(a, d));
}

/** A one-off date whose end has passed no longer takes a day from anyone. */
export function hasEnded(date: SpecialDate, today: string): boolean {
  if (date.every_year) return false;
  const end = dayNumber(date.end_date);
  const t = dayNumber(today);
  return end !== null && t !== null && end < t;
}

/** The first date of `others` that shares a day with `date`, ended one-off dates left out. */
export function findOverlap(date: SpecialDate, others: readonly SpecialDate[], today: string): SpecialDate | null {
  return others.find((other) => !hasEnded(other, today) && datesOverlap(date, other)) ?? null;
}

function parts(iso: string) {
  const day = dayNumber(iso);
  const d = new Date((day ?? 0) * DAY_MS);
  return { weekday: WEEKDAYS[d.getUTCDay()]!, day: d.getUTCDate(), month: MONTHS[d.getUTCMonth()]!, year: d.getUTCFullYear() };
}

/** "Thu 25 Dec"; "Wed 24 – Fri 26 Dec"; "Wed 31 Dec – Thu 1 Jan". */
export function rangeText(start: string, end: string): string {
  const a = parts(start);
  if (start === end) return `${a.weekday} ${a.day} ${a.month}`;
  const b = parts(end);
  const first = a.month === b.month ? `${a.weekday} ${a.day}` : `${a.weekday} ${a.day} ${a.month}`;
  return `${first} – ${b.weekday} ${b.day} ${b.month}`;
}

/** The range text with the end date's year, for the dialog's Dates button. */
export function rangeTextWithYear(start: string, end: string): string {
  return `${rangeText(start, end)} ${parts(end).year}`;
}

/** The row's badge: the start month upper-cased over the day or the span of days. */
export function dateBadge(occurrence: Occurrence): { month: string; days: string } {
  const a = parts(occurrence.start);
  const b = parts(occurrence.end);
  return { month: a.month.toUpperCase(), days: occurrence.start === occurrence.end ? String(a.day) : `${a.day}–${b.day}` };
}

/** 12-hour label of an HH:MM time: "12:30 AM", "9:00 AM", "5:30 PM". */
export function timeLabel(hhmm: string): string {
  const [h = 0, m = 0] = hhmm.split(":").map(Number);
  const hour = h % 12 === 0 ? 12 : h % 12;
  return `${hour}:${pad(m)} ${h < 12 ? "AM" : "PM"}`;
}

export function dateTitle(date: SpecialDate, occurrence: Occurrence): string {
  return date.name?.trim() || rangeText(occurrence.start, occurrence.end);
}

export function dateSubtitle(date: SpecialDate): string {
  const hours = date.closed_all_day || !date.from_time || !date.to_time ? "Closed all day" : `${timeLabel(date.from_time)} – ${timeLabel(date.to_time)}`;
  return date.every_year ? `${hours} · Every year` : hours;
}

export function newSpecialDate(today: string): SpecialDate {
  return { name: null, start_date: today, end_date: today, closed_all_day: true, from_time: null, to_time: null, every_year: false };
}

/** What Save stores: a trimmed name or none, an end not before the start, no times on a closed day. */
export function normaliseDate(date: SpecialDate): SpecialDate {
  const name = date.name?.trim() ?? "";
  const a = dayNumber(date.start_date);
  const b = dayNumber(date.end_date);
  const end = a !== null && b !== null && b < a ? date.start_date : date.end_date;
  return {
    ...date,
    name: name === "" ? null : name,
    end_date: end,
    from_time: date.closed_all_day ? null : date.from_time,
    to_time: date.closed_all_day ? null : date.to_time,
  };
}

export type SaveOutcome = { ok: true; list: SpecialDate[] } | { ok: false; error: string };

/**
 * The list to store after the dialog's Save: the date normalised, checked
 * against every other date (the one being edited found by the start date it
 * had when the dialog opened), then replaced or appended.
 */
export function listAfterSave(list: readonly SpecialDate[], edited: SpecialDate, originalStart: string | null, today: string): SaveOutcome {
  const date = normaliseDate(edited);
  const others = list.filter((d) => originalStart === null || d.start_date !== originalStart);
  const clash = findOverlap(date, others, today);
  if (clash) {
    const label = clash.name?.trim() || rangeText(clash.start_date, clash.end_date);
    return { ok: false, error: `Shares a day with ${label}.` };
  }
  if (originalStart !== null && list.some((d) => d.start_date === originalStart)) {
    return { ok: true, list: list.map((d) => (d.start_date === originalStart ? date : d)) };
  }
  return { ok: true, list: [...list, date] };
}

export function listWithout(list: readonly SpecialDate[], startDate: string): SpecialDate[] {
  return list.filter((d) => d.start_date !== startDate);
}

/** Reads a stored list, keeping only entries with real dates. */
export function readSpecialDates(value: unknown): SpecialDate[] {
  if (!Array.isArray(value)) return [];
  const out: SpecialDate[] = [];
  for (const item of value) {
    if (!item || typeof item !== "object") continue;
    const r = item as Record<string, unknown>;
    if (typeof r.start_date !== "string" || dayNumber(r.start_date) === null) continue;
    const end = typeof r.end_date === "string" && dayNumber(r.end_date) !== null ? r.end_date : r.start_date;
    out.push({
      name: typeof r.name === "string" ? r.name : null,
      start_date: r.start_date,
      end_date: end,
      closed_all_day: r.closed_all_day !== false,
      from_time: typeof r.from_time === "string" ? r.from_time : null,
      to_time: typeof r.to_time === "string" ? r.to_time : null,
      every_year: r.every_year === true,
    });
  }
  return out;
}
