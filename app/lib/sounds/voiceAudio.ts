// Receptionist preview audio as it travels: 16-bit little-endian mono PCM in
// base64, in frames of 40 ms, and the live transcript's lines.

export const FRAME_MS = 40;
export const PCM_SCALE = 32768;
/** Rates a preview is played and captured at; the service names one of them. */
export const MIN_SAMPLE_RATE = 8000;
export const MAX_SAMPLE_RATE = 48000;

export const frameSamples = (sampleRate: number) => Math.round((sampleRate * FRAME_MS) / 1000);

/** A usable rate for an audio context and the capture frames, or null. */
export function usableSampleRate(value: unknown): number | null {
  return typeof value === "number" && Number.isInteger(value) && value >= MIN_SAMPLE_RATE && value <= MAX_SAMPLE_RATE ? value : null;
}

/** A sample clamped to −1..1 and scaled to 16 bits (negative × 32768, positive × 32767). */
export function toInt16(sample: number): number {
  const s = Number.isNaN(sample) ? 0 : Math.max(-1, Math.min(1, sample));
  return s < 0 ? Math.round(s * 32768) : Math.round(s * 32767);
}

function toBase64(bytes: Uint8Array): string {
  let text = "";
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

/** 16-bit samples as base64 of their little-endian bytes. */
export function encodePcm(samples: Int16Array): string {
  const bytes = new Uint8Array(samples.length * 2);
  const view = new DataView(bytes.buffer);
  samples.forEach((s, i) => view.setInt16(i * 2, s, true));
  return toBase64(bytes);
}

const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

/**
 * The samples of a received frame as floats (÷ 32768); an empty payload is
 * no samples. Text that is not base64, or an odd number of bytes, is null:
 * such a frame is dropped, never half played.
 */
export function decodePcm(audio: unknown): Float32Array | null {
  if (typeof audio !== "string") return null;
  if (audio === "") return new Float32Array(0);
  if (audio.length % 4 !== 0 || !BASE64.test(audio)) return null;
  let text: string;
  try {
    text = atob(audio);
  } catch {
    return null;
  }
  if (text.length % 2 !== 0) return null;
  const out = new Float32Array(text.length / 2);
  for (let i = 0; i < out.length; i++) {
    const v = text.charCodeAt(2 * i) | (text.charCodeAt(2 * i + 1) << 8);
    out[i] = (v >= 0x8000 ? v - 0x10000 : v) / PCM_SCALE;
  }
  return out;
}

export interface TranscriptLine {
  turn: string;
  speaker: string;
  text: string;
  at_seconds: number;
}

/** A streamed line: an unseen turn is added; a complete one replaces its turn; an incomplete one adds its words. */
export function mergeTranscript(lines: readonly TranscriptLine[], incoming: { turn: unknown; speaker?: unknown; text?: unknown; at_seconds?: unknown; complete?: unknown }): TranscriptLine[] {
  if (incoming.turn === undefined || incoming.turn === null) return [...lines];
  const turn = String(incoming.turn);
  const text = typeof incoming.text === "string" ? incoming.text : "";
  const index = lines.findIndex((l) => l.turn === turn);
  if (index < 0) {
    return [...lines, { turn, speaker: typeof incoming.speaker === "string" ? incoming.speaker : "caller", text, at_seconds: typeof incoming.at_seconds === "number" && Number.isFinite(incoming.at_seconds) ? incoming.at_seconds : 0 }];
  }
  const known = lines[index]!;
  const next = { ...known, text: incoming.complete === true ? text : known.text + text };
  return lines.map((l, i) => (i === index ? next : l));
}

/** MM:SS of the whole seconds. */
export function transcriptTime(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${String(Math.floor(s / 60)).padStart(2, "0")}:${String(s % 60).padStart(2, "0")}`;
}
