// The call sounds, made here rather than shipped as files: each is a short
// piece of 16-bit mono PCM wrapped in a WAV header, played by an ordinary
// media element so that it can be routed to the chosen speaker.

export const SOUND_RATE = 22050;

type Segment = { seconds: number; freqs: readonly number[]; gain?: number };

/** A RIFF/WAVE file of 16-bit mono PCM samples in -1..1. */
export function wavBytes(samples: Float32Array, rate = SOUND_RATE): Uint8Array {
  const bytes = new Uint8Array(44 + samples.length * 2);
  const view = new DataView(bytes.buffer);
  const text = (at: number, value: string) => [...value].forEach((c, i) => view.setUint8(at + i, c.charCodeAt(0)));
  text(0, "RIFF");
  view.setUint32(4, 36 + samples.length * 2, true);
  text(8, "WAVE");
  text(12, "fmt ");
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true); // PCM
  view.setUint16(22, 1, true); // one channel
  view.setUint32(24, rate, true);
  view.setUint32(28, rate * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  text(36, "data");
  view.setUint32(40, samples.length * 2, true);
  samples.forEach((s, i) => {
    const v = Math.max(-1, Math.min(1, s));
    view.setInt16(44 + i * 2, v < 0 ? v * 32768 : v * 32767, true);
  });
  return bytes;
}

/** Tone segments one after another; a segment without frequencies is silence. Edges fade over 8 ms so nothing clicks. */
export function renderSegments(segments: readonly Segment[], rate = SOUND_RATE): Float32Array {
  const total = segments.reduce((n, s) => n + Math.round(s.seconds * rate), 0);
  const out = new Float32Array(total);
  const fade = Math.round(0.008 * rate);
  let offset = 0;
  for (const segment of segments) {
    const length = Math.round(segment.seconds * rate);
    const gain = (segment.gain ?? 0.25) / Math.max(1, segment.freqs.length);
    for (let i = 0; i < length && segment.freqs.length > 0; i++) {
      const edge = Math.min(1, i / fade, (length - 1 - i) / fade);
      let v = 0;
      for (const f of segment.freqs) v += Math.sin((2 * Math.PI * f * i) / rate);
      out[offset + i] = v * gain * edge;
    }
    offset += length;
  }
  return out;
}

export type CallSound = "ringback" | "busy" | "hangup" | "ring";

/** What each sound is made of. */
export const SOUND_SEGMENTS: Record<CallSound, readonly Segment[]> = {
  // Two seconds of ringing, then a pause: the loop is about 3.1 s long.
  ringback: [
    { seconds: 2, freqs: [440, 480], gain: 0.2 },
    { seconds: 1.1, freqs: [] },
  ],
  // Three short beeps of the busy signal: 2.25 s.
  busy: [0, 1, 2].flatMap(() => [
    { seconds: 0.375, freqs: [480, 620], gain: 0.2 },
    { seconds: 0.375, freqs: [] },
  ]),
  // A short falling pair of notes.
  hangup: [
    { seconds: 0.2, freqs: [660], gain: 0.22 },
    { seconds: 0.05, freqs: [] },
    { seconds: 0.3, freqs: [440], gain: 0.22 },
  ],
  // The built-in ring: two warbling bursts, then a pause.
  ring: [
    ...[0, 1].flatMap(() => [
      ...Array.from({ length: 8 }, (_, i) => ({ seconds: 0.05, freqs: i % 2 ? [880, 1100] : [1000, 1250], gain: 0.3 })),
      { seconds: 0.2, freqs: [] },
    ]),
    { seconds: 1.6, freqs: [] },
  ],
};

const urls = new Map<CallSound, string>();

/** An object URL of the sound, made once per page. */
export function soundUrl(sound: CallSound): string {
  let url = urls.get(sound);
  if (!url) {
    const bytes = wavBytes(renderSegments(SOUND_SEGMENTS[sound]));
    url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: "audio/wav" }));
    urls.set(sound, url);
  }
  return url;
}

/** A WAV header with no samples (PCM, one channel, 44100 Hz, 16 bits), as a data URL. */
export function silentWavUrl(): string {
  const bytes = wavBytes(new Float32Array(0), 44100);
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return `data:audio/wav;base64,${btoa(binary)}`;
}
