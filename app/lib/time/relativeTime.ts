export type TimeInput = string | number | Date | null | undefined;

const toDate = (time: TimeInput): Date | null => {
  if (time === null || time === undefined || time === "") return null;
  const d = time instanceof Date ? new Date(time.getTime()) : new Date(time);
  return Number.isNaN(d.getTime()) ? null : d;
};

const startOfDay = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate());

/** Whole calendar days from `earlier` to `later` in local time (daylight-saving safe). */
const calendarDaysBetween = (earlier: Date, later: Date) =>
  Math.round((startOfDay(later).getTime() - startOfDay(earlier).getTime()) / 86_400_000);

const englishTime = (d: Date) => d.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" });

const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/** Label of an activity's time: "Today 5 mins ago", "Yesterday 3:05 PM", "2 weeks ago", "Mar 4". */
export function activityLabel(time: TimeInput, now: TimeInput = Date.now()): string {
  const d = toDate(time);
  const n = toDate(now) ?? new Date();
  if (!d) return "—";
  const days = calendarDaysBetween(d, n);
  if (days <= 0) {
    const minutes = Math.floor((n.getTime() - d.getTime()) / 60_000);
    if (minutes < 1) return "Today just now";
    if (minutes < 60) return `Today ${plural(minutes, "min", "mins")} ago`;
    return `Today ${plural(Math.floor(minutes / 60), "hour", "hours")} ago`;
  }
  if (days === 1) return `Yesterday ${englishTime(d)}`;
  if (days <= 6) return `${days} days ago`;
  if (days <= 27) {
    const weeks = Math.floor(days / 7);
    return weeks === 1 ? "1 week ago" : `${weeks} weeks ago`;
  }
  const sameYear = d.getFullYear() === n.getFullYear();
  return d.toLocaleDateString("en-US", sameYear ? { month: "short", day: "numeric" } : { month: "short", day: "numeric", year: "numeric" });
}

/** Compact age of a row: "Just now", "5m ago", "3h ago", else the date. */
export function shortAgoLabel(time: TimeInput, now: number = Date.now()): string | null {
  const d = toDate(time);
  if (!d) return null;
  const minutes = Math.floor((now - d.getTime()) / 60_000);
  if (minutes < 1) return "Just now";
  if (minutes < 60) return `${minutes}m ago`;
  if (minutes < 1440) return `${Math.round(minutes / 60)}h ago`;
  return d.toLocaleDateString();
}
