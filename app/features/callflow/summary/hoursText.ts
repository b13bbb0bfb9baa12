// A week of opening hours in the few words a card has room for:
// "9:00 AM–5:00 PM, Mon to Fri", "Mon, Wed, Fri", "Closed every day".
import { WEEK_DAYS, type WeeklyHours } from "../../../lib/schedule/weeklyHours";

const SHORT = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;

/** "17:00" → "5:00 PM". */
export function twelveHour(time: string): string {
  const [h = 0, m = 0] = time.split(":").map(Number);
  const hour = h % 12 === 0 ? 12 : h % 12;
  return `${hour}:${String(m).padStart(2, "0")} ${h < 12 ? "AM" : "PM"}`;
}

/** The open days Monday first, as flags. */
export const openFlags = (week: WeeklyHours): boolean[] => WEEK_DAYS.map((d) => week[d].open);

export function hoursText(week: WeeklyHours): string {
  const open = WEEK_DAYS.map((d, i) => ({ i, ...week[d] })).filter((d) => d.open);
  if (open.length === 0) return "Closed every day";
  const consecutive = open.every((d, k) => k === 0 || d.i === open[k - 1]!.i + 1);
  const days = open.length > 2 && consecutive ? `${SHORT[open[0]!.i]} to ${SHORT[open.at(-1)!.i]}` : open.map((d) => SHORT[d.i]).join(", ");
  const same = open.every((d) => d.from === open[0]!.from && d.to === open[0]!.to);
  return same ? `${twelveHour(open[0]!.from)}–${twelveHour(open[0]!.to)}, ${days}` : days;
}
