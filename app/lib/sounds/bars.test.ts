import { describe, expect, it } from "vitest";
import { barFromBytes, stretchBars } from "./bars";

describe("level bars", () => {
  it.each([
    ["silence", new Uint8Array(1024).fill(128), 4],
    ["below -35 dB", Uint8Array.from({ length: 1024 }, (_, i) => (i % 2 ? 129 : 127)), 4],
    ["full scale", Uint8Array.from({ length: 1024 }, (_, i) => (i % 2 ? 255 : 0)), 28],
    ["no bytes", new Uint8Array(0), 4],
  ])("%s", (_, bytes, height) => {
    expect(barFromBytes(bytes)).toBeCloseTo(height, 5);
  });

  it("a level between the floor and -10 dB lands in between", () => {
    // A square wave of ±0.1 (RMS 0.1, -20 dB): (−20 + 35) / 25 of the range.
    const bytes = Uint8Array.from({ length: 1024 }, (_, i) => (i % 2 ? 128 + 12.8 : 128 - 12.8));
    const rms = Math.sqrt(bytes.reduce((n, b) => n + ((b - 128) / 128) ** 2, 0) / bytes.length);
    expect(barFromBytes(bytes)).toBeCloseTo(4 + 24 * ((20 * Math.log10(rms) + 35) / 25), 5);
  });

  it("no levels: 40 flat bars", () => {
    expect(stretchBars([])).toEqual(Array(40).fill(4));
  });

  it("10 levels: each repeated four times, in order", () => {
    const levels = Array.from({ length: 10 }, (_, i) => 4 + i);
    expect(stretchBars(levels)).toEqual(levels.flatMap((l) => [l, l, l, l]));
  });

  it("100 levels: the maximum of each of 40 slices", () => {
    const levels = Array.from({ length: 100 }, (_, i) => (i % 5 === 0 ? 20 : 5));
    const bars = stretchBars(levels);
    expect(bars).toHaveLength(40);
    // Slices are 2 or 3 levels long; each holds a 20 where it starts on a multiple of five.
    const expected = Array.from({ length: 40 }, (_, i) => {
      const from = Math.floor((i * 100) / 40);
      const to = Math.floor(((i + 1) * 100) / 40);
      return Math.max(...levels.slice(from, to));
    });
    expect(bars).toEqual(expected);
    expect(Math.min(...bars)).toBeGreaterThanOrEqual(4);
  });
});
