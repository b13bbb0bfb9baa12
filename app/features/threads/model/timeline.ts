// What the thread's list draws: day captions, the "New" divider, time labels
// over runs of assignment lines, and the entries themselves.
import { SHOWN_EVENT_TYPES, type ActivityEntry, type ThreadEntry } from "./entries";

export type TimelineItem =
  | { type: "date"; id: string; label: string }
  | { type: "time"; id: string; label: string }
  | { type: "activity"; id: string; entry: ActivityEntry }
  | { type: "new"; id: "new-divider" }
  | { type: "entry"; id: string; entry: Exclude<ThreadEntry, ActivityEntry> };

/** Assignment lines further apart than this get a time label of their own. */
export const ACTIVITY_GAP_MS = 300_000;

const WEEKDAYS = ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"];
const MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

const startOfDay = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate());

/** "Today", "Yesterday", a weekday within the week, else "Mar 4" (with the year when not this year). */
export function dayLabel(at: Date, now: Date): string {
  const days = Math.round((startOfDay(now).getTime() - startOfDay(at).getTime()) / 86_400_000);
  if (days === 0) return "Today";
  if (days === 1) return "Yesterday";
  if (days >= 2 && days <= 6) return WEEKDAYS[at.getDay()]!;
  const short = `${MONTHS[at.getMonth()]} ${at.getDate()}`;
  return at.getFullYear() === now.getFullYear() ? short : `${short}, ${at.getFullYear()}`;
}

/** "3:07 pm": hour and two-digit minute on a 12-hour clock, lower-cased. */
export function timeLabel(at: Date): string {
  const hours = at.getHours() % 12 === 0 ? 12 : at.getHours() % 12;
  return `${hours}:${String(at.getMinutes()).padStart(2, "0")} ${at.getHours() < 12 ? "am" : "pm"}`;
}

const dateKey = (d: Date) => `date-${d.getFullYear()}-${d.getMonth() + 1}-${d.getDate()}`;

/**
 * The list's items for entries in ascending order. `seenAt` is the seen time
 * read when the thread opened: the "New" divider goes once, before the first
 * incoming entry created after it.
 */
export function buildTimeline(entries: readonly ThreadEntry[], seenAt: number | null, now: Date = new Date()): TimelineItem[] {
  const items: TimelineItem[] = [];
  let lastDay: string | null = null;
  let lastActivity: number | null = null;
  let newPlaced = false;
  for (const entry of entries) {
    if (entry.kind === "activity" && !SHOWN_EVENT_TYPES.has(entry.eventType)) continue;
    const at = new Date(entry.createdAt);
    const day = dateKey(at);
    if (day !== lastDay) {
      items.push({ type: "date", id: day, label: dayLabel(at, now) });
      lastDay = day;
      lastActivity = null;
    }
    if (entry.kind === "activity") {
      if (lastActivity === null || at.getTime() - lastActivity > ACTIVITY_GAP_MS) {
        items.push({ type: "time", id: `time-${entry.id}`, label: timeLabel(at) });
      }
      lastActivity = at.getTime();
      items.push({ type: "activity", id: entry.id, entry });
      continue;
    }
    lastActivity = null;
    if (!newPlaced && seenAt !== null && entry.direction === "incoming" && at.getTime() > seenAt) {
      items.push({ type: "new", id: "new-divider" });
      newPlaced = true;
    }
    items.push({ type: "entry", id: entry.id, entry });
  }
  return items;
}

/** The list's first guess at an item's height before it is measured. */
export function estimateHeight(item: TimelineItem | undefined): number {
  if (!item) return 92;
  switch (item.type) {
    case "date":
      return 44;
    case "new":
      return 24;
    case "time":
      return 22;
    case "activity":
      return 28;
    case "entry":
      return item.entry.kind === "call" ? 92 : 64;
  }
}
