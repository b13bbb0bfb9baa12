// Pixel rules of the stacked bars: a bar's height follows its total against
// the largest, and every non-zero segment keeps at least 3 px so a small
// share stays visible.

export const MIN_SEGMENT_PX = 3;

export interface Segment {
  index: number;
  value: number;
  px: number;
}

/** Segment heights of one bar, first series at the bottom; zero values get none. */
export function stackSegments(values: readonly number[], largest: number, heightPx: number): Segment[] {
  const total = values.reduce((a, b) => a + Math.max(0, b), 0);
  if (total <= 0) return [];
  const bar = (total / Math.max(1, largest)) * heightPx;
  const parts = values.map((value, index) => ({ index, value: Math.max(0, value) })).filter((p) => p.value > 0);
  const floor = parts.length * MIN_SEGMENT_PX;
  // Each segment gets its 3 px, and the rest of the bar is shared by value.
  const spare = Math.max(0, bar - floor);
  return parts.map((p) => ({ ...p, px: MIN_SEGMENT_PX + (p.value / total) * spare }));
}

/** The largest bar total, at least 1 so an all-zero chart draws flat. */
export const largestTotal = (bars: readonly (readonly number[])[]): number => Math.max(1, ...bars.map((b) => b.reduce((a, v) => a + Math.max(0, v), 0)));

/** A bar's share of the row, in percent of the largest value (0 when all are 0). */
export const barShare = (value: number, largest: number): number => (largest > 0 ? Math.max(0, Math.min(100, (value / largest) * 100)) : 0);
