// The history screen's groups and time labels, by calendar days.
import type { ThreadSummary } from "./types";

export type DayGroup = "Today" | "Yesterday" | "This week" | "Earlier";

const startOfDay = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

/** Whole calendar days from `then` to `now`, in local time (a DST day counts as one). */
export function daysSince(then: Date, now: Date): number {
  return Math.round((startOfDay(now) - startOfDay(then)) / 86_400_000);
}

export function dayGroup(then: Date, now: Date): DayGroup {
  const days = daysSince(then, now);
  if (days <= 0) return "Today";
  if (days === 1) return "Yesterday";
  if (days < 7) return "This week";
  return "Earlier";
}

export function timeLabel(then: Date, now: Date, locale?: string): string {
  const days = daysSince(then, now);
  if (days <= 0) return then.toLocaleTimeString(locale, { hour: "numeric", minute: "2-digit" }).toLowerCase();
  if (days === 1) return "Yesterday";
  if (days < 7) return then.toLocaleDateString(locale, { weekday: "short" });
  return then.toLocaleDateString(locale, { day: "numeric", month: "short" });
}

export interface HistoryGroup {
  group: DayGroup;
  threads: ThreadSummary[];
}

/** Threads whose title holds `search` (any case), newest first, in day groups. */
export function historyGroups(threads: readonly ThreadSummary[], now: Date, search = ""): HistoryGroup[] {
  const needle = search.trim().toLowerCase();
  const shown = threads
    .filter((t) => needle === "" || t.title.toLowerCase().includes(needle))
    .sort((a, b) => Date.parse(b.updatedAt) - Date.parse(a.updatedAt));
  const groups: HistoryGroup[] = [];
  for (const thread of shown) {
    const group = dayGroup(new Date(thread.updatedAt), now);
    const last = groups.at(-1);
    if (last?.group === group) last.threads.push(thread);
    else groups.push({ group, threads: [thread] });
  }
  return groups;
}

/** Reads the thread list answer. */
export function readThreadList(data: unknown): ThreadSummary[] {
  const list = (data as { threads?: unknown } | null)?.threads;
  if (!Array.isArray(list)) return [];
  return list
    .filter((t): t is ThreadSummary => !!t && typeof t.id === "string")
    .map((t) => ({ id: t.id, title: typeof t.title === "string" && t.title.trim() !== "" ? t.title : "New chat", updatedAt: typeof t.updatedAt === "string" ? t.updatedAt : new Date(0).toISOString() }));
}
