import { describe, expect, it } from "vitest";
import { barHeight, clockText, levelOfSamples, resampleBars, voiceSeconds } from "./levels";

describe("levels", () => {
  const constant = (v: number) => new Float32Array(1024).fill(v);
  it.each([
    ["silence", constant(0), 0],
    ["-35 dB", constant(10 ** (-35 / 20)), 0],
    ["-22.5 dB", constant(10 ** (-22.5 / 20)), 0.5],
    ["-10 dB", constant(10 ** (-10 / 20)), 1],
    ["louder than -10 dB", constant(0.9), 1],
    ["no samples", new Float32Array(0), 0],
  ])("%s", (_name, samples, level) => {
    expect(levelOfSamples(samples)).toBeCloseTo(level, 5);
  });

  it("draws 4 to 28 px", () => {
    expect([0, 0.5, 1].map(barHeight)).toEqual([4, 16, 28]);
  });
});

describe("review bars", () => {
  it("gives 40 bars of 4 px without levels", () => {
    expect(resampleBars([])).toEqual(Array(40).fill(4));
  });

  it("stretches 10 levels by repetition", () => {
    const bars = resampleBars([5, 6, 7, 8, 9, 10, 11, 12, 13, 14]);
    expect(bars).toHaveLength(40);
    expect(bars.slice(0, 8)).toEqual([5, 5, 5, 5, 6, 6, 6, 6]);
    expect(bars.slice(-4)).toEqual([14, 14, 14, 14]);
  });

  it("reduces 100 levels to the maximum of each run", () => {
    const levels = Array.from({ length: 100 }, (_, i) => (i % 5 === 0 ? 20 : 4));
    const bars = resampleBars(levels);
    expect(bars).toHaveLength(40);
    // Runs of 2 or 3 levels; a peak every 5 levels lands in alternate runs.
    expect(bars.slice(0, 4)).toEqual([20, 4, 20, 4]);
    expect(Math.max(...resampleBars(Array.from({ length: 100 }, (_, i) => i)))).toBe(99);
    expect(resampleBars(Array.from({ length: 100 }, (_, i) => i))[0]).toBe(1);
  });

  it("keeps 40 levels as they are", () => {
    const levels = Array.from({ length: 40 }, (_, i) => i + 4);
    expect(resampleBars(levels)).toEqual(levels);
  });
});

describe("lengths", () => {
  it.each([
    [300, 1],
    [0, 1],
    [1499, 1],
    [1500, 2],
    [900_000, 900],
  ])("%i ms is %i s", (ms, seconds) => {
    expect(voiceSeconds(ms)).toBe(seconds);
  });

  it.each([
    [0, "0:00"],
    [9.7, "0:09"],
    [75, "1:15"],
    [900, "15:00"],
  ])("%s s reads %s", (s, text) => {
    expect(clockText(s)).toBe(text);
  });
});
