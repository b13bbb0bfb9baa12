// The period a report covers and its buckets: calendar days (a DST day is
// 23 or 25 hours), weeks from Monday and months from the 1st, local time.
import { dateBounds, type CallFilter } from "../calls";

export type Grain = "day" | "week" | "month";

export interface Range {
  from: number;
  to: number;
  days: number;
  grain: Grain;
}

export interface Bucket {
  start: number;
  end: number;
  label: string;
}

export const DEFAULT_DATE_VALUE = "last_30";

/** The value of the filter's date rule, or null without one. */
export const dateValueOf = (filter: CallFilter): string | null => filter.rules.find((r) => r.property === "date")?.value ?? null;

const DAY_MS = 86_400_000;

/** Calendar days between two local midnights. */
export const calendarDays = (from: number, to: number): number => Math.round((to - from) / DAY_MS);

export const grainOf = (days: number): Grain => (days <= 31 ? "day" : days <= 120 ? "week" : "month");

/** The date rule's [from, to) (the last 30 days when absent or unreadable), its length and grain. */
export function rangeOf(filter: CallFilter, now: Date): Range {
  const value = dateValueOf(filter);
  const bounds = (value !== null ? dateBounds(value, now) : null) ?? dateBounds(DEFAULT_DATE_VALUE, now)!;
  const days = calendarDays(bounds.from, bounds.to);
  return { ...bounds, days, grain: grainOf(days) };
}

/** The start of the bucket holding `t`. */
export function bucketStart(t: number, grain: Grain): number {
  const d = new Date(t);
  if (grain === "month") return new Date(d.getFullYear(), d.getMonth(), 1).getTime();
  const back = grain === "week" ? (d.getDay() + 6) % 7 : 0;
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() - back).getTime();
}

function nextStart(start: number, grain: Grain): number {
  const d = new Date(start);
  if (grain === "month") return new Date(d.getFullYear(), d.getMonth() + 1, 1).getTime();
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + (grain === "week" ? 7 : 1)).getTime();
}

// A formatter is costly to make and a range labels up to a few hundred buckets.
const labelFormats = new Map<string, Intl.DateTimeFormat>();

export function bucketLabel(start: number, grain: Grain, locale?: string): string {
  const month = grain === "month";
  const key = `${locale ?? ""}|${month}`;
  let format = labelFormats.get(key);
  if (!format) labelFormats.set(key, (format = new Intl.DateTimeFormat(locale, month ? { month: "short", year: "2-digit" } : { month: "short", day: "numeric" })));
  return format.format(new Date(start));
}

/**
 * Consecutive buckets from the one holding `from` to the one holding the
 * range's last moment: they end at `to`, so a past range gets its own
 * buckets and not every period since.
 */
export function bucketsOf(range: Range, locale?: string): Bucket[] {
  const list: Bucket[] = [];
  for (let start = bucketStart(range.from, range.grain); start < range.to; ) {
    const end = nextStart(start, range.grain);
    list.push({ start, end, label: bucketLabel(start, range.grain, locale) });
    start = end;
  }
  return list;
}

/** The bucket index of `t`, or -1 outside them. */
export function bucketIndex(buckets: readonly Bucket[], t: number, to: number): number {
  if (buckets.length === 0 || t < buckets[0]!.start || t >= to) return -1;
  let lo = 0;
  let hi = buckets.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (buckets[mid]!.start <= t) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}
