// The live signal the voice orb follows: loudness, onsets, pitch movement,
// brightness and a lingering momentum, computed once per animation frame
// from an analyser's bins.

export interface VoiceSignal {
  level: number;
  onset: number;
  pitch: number;
  bright: number;
  momentum: number;
}

export const SILENT: VoiceSignal = { level: 0, onset: 0, pitch: 0, bright: 0, momentum: 0 };
export const ANALYSER_SIZE = 512;
export const BRIGHT_CUT_HZ = 2000;

export interface SignalState {
  signal: VoiceSignal;
  /** The pitch baseline, null until the first voiced frame. */
  baseline: number | null;
}

export const initialSignalState = (): SignalState => ({ signal: { ...SILENT }, baseline: null });

const clamp = (v: number, lo: number, hi: number) => Math.max(lo, Math.min(hi, v));

/**
 * One frame: `time` holds time-domain samples in −1..1, `bins` frequency bins
 * scaled 0..1, `highFrom` the bin of the brightness cut.
 */
export function stepSignal(state: SignalState, time: ArrayLike<number>, bins: ArrayLike<number>, highFrom: number): SignalState {
  let sum = 0;
  for (let i = 0; i < time.length; i++) sum += time[i]! * time[i]!;
  const n = Math.min(1, Math.sqrt(sum / Math.max(1, time.length)) * 4);
  let total = 0;
  let weighted = 0;
  let high = 0;
  for (let i = 0; i < bins.length; i++) {
    total += bins[i]!;
    weighted += i * bins[i]!;
    if (i >= highFrom) high += bins[i]!;
  }
  const centroid = total > 0 ? weighted / total / bins.length : 0;
  const voiced = n > 0.04;
  let baseline = state.baseline;
  if (voiced) baseline = baseline === null ? centroid : baseline + clamp(centroid - baseline, -0.01, 0.01);
  const prev = state.signal;
  const level = prev.level + (n - prev.level) * (n > prev.level ? 0.35 : 0.06);
  const onset = Math.max(prev.onset - 0.12, Math.min(1, 6 * Math.max(0, n - prev.level)));
  const pitch = voiced ? clamp((centroid - (baseline ?? centroid)) / 0.08, -1, 1) : prev.pitch * 0.94;
  const bright = voiced && total > 0 ? Math.min(1, (2 * high) / total) : 0;
  const momentum = Math.max(level, prev.momentum - 1 / 120);
  return { signal: { level, onset, pitch, bright, momentum }, baseline };
}

/** The idle orb's made-up signal at time t (seconds). */
export function syntheticSignal(t: number): VoiceSignal {
  return {
    level: 0.42 + 0.18 * Math.sin(0.9 * t) + 0.1 * Math.sin(2.1 * t),
    onset: 0.8 * Math.max(0, Math.sin(1.6 * t)) ** 6,
    pitch: 0.5 + 0.4 * Math.sin(0.35 * t),
    bright: 0.35 + 0.2 * Math.sin(0.8 * t),
    momentum: 0.55 + 0.3 * Math.sin(0.5 * t),
  };
}
