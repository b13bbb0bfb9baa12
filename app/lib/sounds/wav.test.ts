import { describe, expect, it } from "vitest";
import { encodeWav, joinBlocks } from "./wav";

const ascii = (view: DataView, at: number, n: number) => String.fromCharCode(...Array.from({ length: n }, (_, i) => view.getUint8(at + i)));

describe("WAV", () => {
  it("writes the 44-byte PCM header", () => {
    const view = new DataView(encodeWav(new Float32Array(10), 48000));
    expect(view.byteLength).toBe(64);
    expect([ascii(view, 0, 4), ascii(view, 8, 4), ascii(view, 12, 4), ascii(view, 36, 4)]).toEqual(["RIFF", "WAVE", "fmt ", "data"]);
    expect({
      riff: view.getUint32(4, true),
      fmt: view.getUint32(16, true),
      format: view.getUint16(20, true),
      channels: view.getUint16(22, true),
      rate: view.getUint32(24, true),
      byteRate: view.getUint32(28, true),
      align: view.getUint16(32, true),
      bits: view.getUint16(34, true),
      data: view.getUint32(40, true),
    }).toEqual({ riff: 56, fmt: 16, format: 1, channels: 1, rate: 48000, byteRate: 96000, align: 2, bits: 16, data: 20 });
  });

  it("clamps samples and scales negatives by 32768, positives by 32767", () => {
    const view = new DataView(encodeWav(Float32Array.from([-2, -1, -0.5, 0, 0.5, 1, 3]), 8000));
    expect(Array.from({ length: 7 }, (_, i) => view.getInt16(44 + i * 2, true))).toEqual([-32768, -32768, -16384, 0, 16383, 32767, 32767]);
  });

  it("joins blocks in order and cuts them at the limit", () => {
    const blocks = [Float32Array.from([1, 2, 3]), Float32Array.from([4, 5, 6]), Float32Array.from([7])];
    expect(Array.from(joinBlocks(blocks, 100))).toEqual([1, 2, 3, 4, 5, 6, 7]);
    expect(Array.from(joinBlocks(blocks, 5))).toEqual([1, 2, 3, 4, 5]);
    expect(joinBlocks([], 5)).toHaveLength(0);
  });

  it("30 s at the context's rate is the most a take holds", () => {
    const rate = 8000;
    const blocks = Array.from({ length: 31 }, () => new Float32Array(rate).fill(0.1));
    const samples = joinBlocks(blocks, 30 * rate);
    expect(new DataView(encodeWav(samples, rate)).getUint32(40, true)).toBe(30 * rate * 2);
  });
});
