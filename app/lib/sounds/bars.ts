// The recorder's level bars: one every 100 ms from the analyser's bytes,
// and the 40 bars a finished take shows.

export const BAR_COUNT = 40;
export const MIN_BAR = 4;
const RANGE = 24;
const FLOOR_DB = -35;
const SPAN_DB = 25;

/** A bar height from time-domain bytes (128 is silence): 4 + 24 × the level above -35 dB. */
export function barFromBytes(bytes: ArrayLike<number>): number {
  let sum = 0;
  for (let i = 0; i < bytes.length; i += 1) {
    const v = (bytes[i]! - 128) / 128;
    sum += v * v;
  }
  const rms = bytes.length === 0 ? 0 : Math.sqrt(sum / bytes.length);
  const db = 20 * Math.log10(rms === 0 ? 0.000001 : rms);
  const level = db < FLOOR_DB ? 0 : Math.min(1, Math.max(0, (db + 35) / SPAN_DB));
  return MIN_BAR + RANGE * level;
}

export const flatBars = (): number[] => Array.from({ length: BAR_COUNT }, () => MIN_BAR);

/** 40 bars from the collected levels: none → flat, fewer → each repeated in order, more → the maximum of each slice. */
export function stretchBars(levels: readonly number[]): number[] {
  const n = levels.length;
  if (n === 0) return flatBars();
  if (n <= BAR_COUNT) return Array.from({ length: BAR_COUNT }, (_, i) => levels[Math.floor((i * n) / BAR_COUNT)]!);
  return Array.from({ length: BAR_COUNT }, (_, i) => {
    const from = Math.floor((i * n) / BAR_COUNT);
    const to = Math.max(from + 1, Math.floor(((i + 1) * n) / BAR_COUNT));
    let max = MIN_BAR;
    for (let j = from; j < to; j += 1) max = Math.max(max, levels[j]!);
    return max;
  });
}
