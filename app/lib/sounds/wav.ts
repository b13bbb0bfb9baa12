// 16-bit mono PCM WAV of a recording.

export const MAX_RECORDING_SECONDS = 30;

/** The sample blocks joined, cut to `maxSamples`. */
export function joinBlocks(blocks: readonly Float32Array[], maxSamples: number): Float32Array {
  const total = Math.min(
    maxSamples,
    blocks.reduce((n, b) => n + b.length, 0),
  );
  const out = new Float32Array(Math.max(0, total));
  let at = 0;
  for (const block of blocks) {
    if (at >= total) break;
    const part = block.length <= total - at ? block : block.subarray(0, total - at);
    out.set(part, at);
    at += part.length;
  }
  return out;
}

/** A 44-byte RIFF header and the samples, clamped to -1..1, as little-endian 16-bit integers. */
export function encodeWav(samples: Float32Array, sampleRate: number): ArrayBuffer {
  const buffer = new ArrayBuffer(44 + samples.length * 2);
  const view = new DataView(buffer);
  const text = (at: number, s: string) => {
    for (let i = 0; i < s.length; i += 1) view.setUint8(at + i, s.charCodeAt(i));
  };
  text(0, "RIFF");
  view.setUint32(4, 36 + samples.length * 2, true);
  text(8, "WAVE");
  text(12, "fmt ");
  view.setUint32(16, 16, true);
  view.setUint16(20, 1, true);
  view.setUint16(22, 1, true);
  view.setUint32(24, sampleRate, true);
  view.setUint32(28, sampleRate * 2, true);
  view.setUint16(32, 2, true);
  view.setUint16(34, 16, true);
  text(36, "data");
  view.setUint32(40, samples.length * 2, true);
  for (let i = 0; i < samples.length; i += 1) {
    const s = Math.max(-1, Math.min(1, samples[i]!));
    view.setInt16(44 + i * 2, s < 0 ? s * 32768 : s * 32767, true);
  }
  return buffer;
}
