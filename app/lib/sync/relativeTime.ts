/** A list row's time label: "Just now", "{m}m ago", "{h}h ago", "Yesterday", else dd/mm/yyyy. */
export function relativeTimeLabel(at: Date, now: Date = new Date()): string {
  const elapsed = now.getTime() - at.getTime();
  if (elapsed < 60_000) return "Just now";
  if (elapsed < 3_600_000) return `${Math.floor(elapsed / 60_000)}m ago`;
  if (elapsed < 86_400_000) return `${Math.floor(elapsed / 3_600_000)}h ago`;
  const yesterday = new Date(now.getFullYear(), now.getMonth(), now.getDate() - 1);
  if (at.getFullYear() === yesterday.getFullYear() && at.getMonth() === yesterday.getMonth() && at.getDate() === yesterday.getDate()) {
    return "Yesterday";
  }
  const two = (n: number) => String(n).padStart(2, "0");
  return `${two(at.getDate())}/${two(at.getMonth() + 1)}/${at.getFullYear()}`;
}

/** When `relativeTimeLabel(at, ·)` next reads otherwise after `now`; null once it is a date for good. */
export function nextRelativeLabelChange(at: Date, now: Date): number | null {
  const t = at.getTime();
  const elapsed = now.getTime() - t;
  if (elapsed < 60_000) return t + 60_000;
  if (elapsed < 3_600_000) return t + (Math.floor(elapsed / 60_000) + 1) * 60_000;
  if (elapsed < 86_400_000) return t + (Math.floor(elapsed / 3_600_000) + 1) * 3_600_000;
  // "Yesterday" turns into the date at the next midnight.
  if (relativeTimeLabel(at, now) === "Yesterday") return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1).getTime();
  return null;
}

/**
 * When a row's label is redrawn: the service clock's first whole minute at or
 * after its text changes. Every row of a list changes on the same minute, so
 * the list is painted once a minute however many rows it holds, each label at
 * most a minute late (a minute is its finest step).
 */
export function nextRelativeLabelRedraw(at: Date, now: Date): number | null {
  const change = nextRelativeLabelChange(at, now);
  return change === null ? null : Math.ceil(change / 60_000) * 60_000;
}
