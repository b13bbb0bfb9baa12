// Consecutive calls of one local day form a group under one label.

const MONTHS = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"];

const dayStart = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();

/** The local day a time falls on, as a key ("2026-12-15"). */
export function localDayKey(ms: number): string {
  const d = new Date(ms);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
}

/** "Today", "Yesterday", "3 December", or "3 December 2025" outside the current year. */
export function dayLabel(ms: number, now: Date = new Date()): string {
  const d = new Date(ms);
  const today = dayStart(now);
  const day = dayStart(d);
  if (day === today) return "Today";
  // The day before today by the calendar, so a 23- or 25-hour day still reads as yesterday.
  if (day === new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1).getTime()) return "Yesterday";
  const base = `${d.getDate()} ${MONTHS[d.getMonth()]}`;
  return d.getFullYear() === now.getFullYear() ? base : `${base} ${d.getFullYear()}`;
}

export interface DayGroup<T> {
  key: string;
  label: string;
  rows: T[];
}

export function dayGroups<T extends { createdAt: number }>(rows: readonly T[], now: Date = new Date()): DayGroup<T>[] {
  const groups: DayGroup<T>[] = [];
  for (const row of rows) {
    const key = localDayKey(row.createdAt);
    const last = groups[groups.length - 1];
    if (last && last.key === key) last.rows.push(row);
    else groups.push({ key, label: dayLabel(row.createdAt, now), rows: [row] });
  }
  return groups;
}
