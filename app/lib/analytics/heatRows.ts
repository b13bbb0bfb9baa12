// The busiest-times grid: which hour rows show, shades and the busiest cell.
export const MIN_HEAT_ROWS = 8;
export const HEAT_SHADES = 7;
export const WEEKDAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] as const;
export const WEEKDAY_NAMES = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"] as const;

/** Hours from the earliest to the latest with calls, widened to eight by adding one before, then one after, in turn (within 0–23). */
export function heatHours(heat: readonly (readonly number[])[]): number[] {
  const used = heat.map((row, h) => (row.some((n) => n > 0) ? h : -1)).filter((h) => h >= 0);
  if (used.length === 0) return [];
  let lo = used[0]!;
  let hi = used[used.length - 1]!;
  let before = true;
  while (hi - lo + 1 < MIN_HEAT_ROWS && (lo > 0 || hi < 23)) {
    if ((before && lo > 0) || hi === 23) lo -= 1;
    else hi += 1;
    before = !before;
  }
  return Array.from({ length: hi - lo + 1 }, (_, i) => lo + i);
}

/** 0 for no calls, else 1–6 by the share of the busiest cell. */
export const heatShade = (count: number, busiest: number): number => (count <= 0 || busiest <= 0 ? 0 : Math.min(6, Math.ceil((count / busiest) * 6)));

/** The first largest cell, scanning hours then days. */
export function busiestCell(heat: readonly (readonly number[])[]): { hour: number; day: number; count: number } | null {
  let best: { hour: number; day: number; count: number } | null = null;
  heat.forEach((row, hour) =>
    row.forEach((count, day) => {
      if (count > 0 && (best === null || count > best.count)) best = { hour, day, count };
    }),
  );
  return best;
}

export const hourLabel = (h: number): string => `${h % 12 === 0 ? 12 : h % 12} ${h < 12 ? "AM" : "PM"}`;
