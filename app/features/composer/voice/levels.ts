// The level meter of a voice note and the bars of its review.

export const LEVEL_INTERVAL_MS = 100;
export const MAX_RECORDING_SECONDS = 900;
export const BAR_COUNT = 40;
export const MIN_BAR = 4;
const BAR_RANGE = 24;
const FLOOR_DB = -35;
const CEIL_DB = -10;

/** The level of a block of samples: its RMS in dB mapped from -35 dB (0) to -10 dB (1). */
export function levelOfSamples(samples: ArrayLike<number>): number {
  if (samples.length === 0) return 0;
  let sum = 0;
  for (let i = 0; i < samples.length; i += 1) sum += samples[i]! * samples[i]!;
  const rms = Math.sqrt(sum / samples.length);
  if (rms <= 0) return 0;
  const db = 20 * Math.log10(rms);
  return Math.min(1, Math.max(0, (db - FLOOR_DB) / (CEIL_DB - FLOOR_DB)));
}

export const barHeight = (level: number) => MIN_BAR + BAR_RANGE * level;

/** Bars stretched (by repetition) or reduced (the maximum of each run) to `count`. */
export function resampleBars(bars: readonly number[], count = BAR_COUNT): number[] {
  const n = bars.length;
  if (n === 0) return Array.from({ length: count }, () => MIN_BAR);
  if (n <= count) return Array.from({ length: count }, (_, i) => bars[Math.floor((i * n) / count)]!);
  return Array.from({ length: count }, (_, i) => {
    const from = Math.floor((i * n) / count);
    const to = Math.floor(((i + 1) * n) / count);
    let max = -Infinity;
    for (let j = from; j < to; j += 1) max = Math.max(max, bars[j]!);
    return max;
  });
}

/** A recording's length in whole seconds, at least one. */
export const voiceSeconds = (elapsedMs: number) => Math.max(1, Math.round(elapsedMs / 1000));

/** m:ss */
export function clockText(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}
