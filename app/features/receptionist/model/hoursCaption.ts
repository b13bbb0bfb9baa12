// The out-of-hours card's day bar and caption, from the number's business hours.
import { WEEK_DAYS, weekFromService } from "../../../lib/schedule/weeklyHours";

const SHORT = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;
const SOURCE = " · from your business hours";

export interface HoursPicture {
  /** "off": hours switched off, "not_set": the number has none (both all Team); "closed": no open day (all AI). */
  state: "off" | "not_set" | "closed" | "open";
  caption: string;
  /** Opening and closing in minutes of the day, for the bar. */
  from: number | null;
  to: number | null;
}

const minutes = (hhmm: string) => {
  const [h, m] = hhmm.split(":").map(Number);
  return h! * 60 + m!;
};

/** "09:00" → "9", "17:30" → "5:30": 12-hour, no AM/PM, no ":00". */
export function shortTime(hhmm: string): string {
  const [h, m] = hhmm.split(":").map(Number);
  const hour = h! % 12 === 0 ? 12 : h! % 12;
  return m === 0 ? String(hour) : `${hour}:${String(m).padStart(2, "0")}`;
}

/** Day indexes (0 = Monday) as "Mon–Fri" for runs of more than two days, others joined by ", ". */
export function dayText(days: readonly number[]): string {
  const sorted = [...days].sort((a, b) => a - b);
  const parts: string[] = [];
  for (let i = 0; i < sorted.length; ) {
    let j = i;
    while (j + 1 < sorted.length && sorted[j + 1] === sorted[j]! + 1) j++;
    if (j - i + 1 > 2) parts.push(`${SHORT[sorted[i]!]}–${SHORT[sorted[j]!]}`);
    else for (let k = i; k <= j; k++) parts.push(SHORT[sorted[k]!]!);
    i = j + 1;
  }
  return parts.join(", ");
}

/** A number without business hours: the trigger has no hours to be outside of. */
export const NOT_SET_PICTURE: HoursPicture = { state: "not_set", caption: "No business hours set, so this never runs", from: null, to: null };

export function hoursPicture(hours: { enabled: boolean; days: unknown } | null): HoursPicture | null {
  if (!hours) return null;
  if (!hours.enabled) return { state: "off", caption: "Business hours are off, so this never runs", from: null, to: null };
  const week = weekFromService(hours.days);
  // Open days grouped by their interval; the group of most days wins, ties
  // going to the one whose first day comes earliest in the week.
  const groups = new Map<string, number[]>();
  WEEK_DAYS.forEach((day, index) => {
    const d = week[day];
    if (!d.open) return;
    const key = `${d.from}-${d.to}`;
    groups.set(key, [...(groups.get(key) ?? []), index]);
  });
  if (groups.size === 0) return { state: "closed", caption: `Closed all week${SOURCE}`, from: null, to: null };
  let best: [string, number[]] | null = null;
  for (const entry of groups) {
    if (!best || entry[1].length > best[1].length || (entry[1].length === best[1].length && entry[1][0]! < best[1][0]!)) best = entry;
  }
  const [from, to] = best![0].split("-") as [string, string];
  return { state: "open", caption: `${dayText(best![1])} ${shortTime(from)}–${shortTime(to)}${SOURCE}`, from: minutes(from), to: minutes(to) };
}
