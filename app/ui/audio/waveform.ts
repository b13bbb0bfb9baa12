// The waveform's bars: how many fit, and how tall each one is.

export const BAR_WIDTH = 2;
export const BAR_GAP = 2;
export const MIN_BAR_HEIGHT = 3;
export const DEFAULT_MAX_BAR_HEIGHT = 13;

/** Bars that fit a waveform `width` pixels wide: a 2 px bar every 4 px. */
export function barCount(width: number, fixed?: number): number {
  if (fixed !== undefined && fixed > 0) return Math.floor(fixed);
  return Math.max(1, Math.floor((width + BAR_GAP) / (BAR_WIDTH + BAR_GAP)));
}

/** Amplitudes (0–1) from base64 peaks, one per byte; empty when the text does not decode. */
export function decodePeaks(peaks: string | null | undefined): number[] {
  if (!peaks) return [];
  try {
    const bytes = atob(peaks);
    const out = new Array<number>(bytes.length);
    for (let i = 0; i < bytes.length; i++) out[i] = bytes.charCodeAt(i) / 255;
    return out;
  } catch {
    return [];
  }
}

/** Amplitudes resampled to `count` bars, each taking the largest of its share. */
export function resample(amplitudes: readonly number[], count: number): number[] {
  if (amplitudes.length === 0) return new Array<number>(count).fill(0);
  const out: number[] = [];
  for (let i = 0; i < count; i++) {
    const start = Math.floor((i * amplitudes.length) / count);
    const end = Math.max(start + 1, Math.floor(((i + 1) * amplitudes.length) / count));
    let max = 0;
    for (let j = start; j < end && j < amplitudes.length; j++) max = Math.max(max, amplitudes[j]!);
    out.push(max);
  }
  return out;
}

/** Bar heights in pixels; without peaks every bar is the minimum. */
export function barHeights(amplitudes: readonly number[], count: number, maxHeight = DEFAULT_MAX_BAR_HEIGHT): number[] {
  if (amplitudes.length === 0) return new Array<number>(count).fill(MIN_BAR_HEIGHT);
  return resample(amplitudes, count).map((a) => MIN_BAR_HEIGHT + a * (maxHeight - MIN_BAR_HEIGHT));
}

/** Bars below this index take the played colour. */
export function playedBars(ratio: number, count: number): number {
  return Math.round(Math.min(1, Math.max(0, ratio)) * count);
}

export const clampRatio = (ratio: number) => (Number.isFinite(ratio) ? Math.min(1, Math.max(0, ratio)) : 0);

/** "m:ss" of a time in seconds. */
export function clockText(seconds: number): string {
  const s = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/** The clip row's length: "1:05", or "—" without a usable length. */
export function lengthLabel(seconds: number | null | undefined): string {
  if (typeof seconds !== "number" || !Number.isFinite(seconds) || seconds <= 0) return "—";
  return clockText(Math.round(seconds));
}

/** Where the preview bubble's centre goes: at the hover point, kept 24 px inside either edge. */
export function previewLeft(ratio: number, width: number, margin = 24): number {
  const x = clampRatio(ratio) * width;
  if (width <= margin * 2) return width / 2;
  return Math.min(width - margin, Math.max(margin, x));
}
