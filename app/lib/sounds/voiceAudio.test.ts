import { describe, expect, it } from "vitest";
import { decodePcm, encodePcm, frameSamples, mergeTranscript, toInt16, transcriptTime, usableSampleRate, type TranscriptLine } from "./voiceAudio";
import { initialSignalState, stepSignal } from "./voiceSignal";

describe("preview audio frames", () => {
  it("a 320-sample frame (40 ms at 8000 Hz) is base64 of 640 bytes", () => {
    expect(frameSamples(8000)).toBe(320);
    expect(frameSamples(16000)).toBe(640);
    const text = encodePcm(new Int16Array(320).fill(1000));
    expect(atob(text).length).toBe(640);
  });

  it.each([
    [1.5, 32767],
    [1, 32767],
    [0.5, 16384],
    [0, 0],
    [-0.5, -16384],
    [-1, -32768],
    [-3, -32768],
    [Number.NaN, 0],
  ])("sample %s → %s", (v, int) => expect(toInt16(v)).toBe(int));

  it("round-trips little-endian samples", () => {
    const out = decodePcm(encodePcm(Int16Array.from([0, 1, -1, 32767, -32768])))!;
    expect(Array.from(out)).toEqual([0, 1 / 32768, -1 / 32768, 32767 / 32768, -1]);
  });

  it.each([
    ["empty: no samples", "", 0],
    ["not base64", "%%%%", null],
    ["odd byte count", btoa("abc"), null],
    ["bad padding", "AAA", null],
    ["not text", 42, null],
  ])("a received frame that is %s", (_, audio, length) => {
    const out = decodePcm(audio);
    expect(out === null ? null : out.length).toBe(length);
  });

  it.each([
    [16000, 16000],
    [8000, 8000],
    [7999, null],
    [44100.5, null],
    ["16000", null],
    [96000, null],
  ])("sample rate %s → %s", (rate, usable) => expect(usableSampleRate(rate)).toBe(usable));
});

describe("transcript merge", () => {
  it("turn 3: two streamed pieces join, a complete line replaces them; a new turn is added", () => {
    let lines: TranscriptLine[] = [];
    lines = mergeTranscript(lines, { turn: 3, speaker: "caller", text: "Hello", at_seconds: 2.7, complete: false });
    lines = mergeTranscript(lines, { turn: 3, speaker: "caller", text: " there", at_seconds: 2.9, complete: false });
    expect(lines).toEqual([{ turn: "3", speaker: "caller", text: "Hello there", at_seconds: 2.7 }]);
    lines = mergeTranscript(lines, { turn: 3, speaker: "caller", text: "Hello there!", complete: true });
    lines = mergeTranscript(lines, { turn: 4, speaker: "receptionist", text: "Hi", at_seconds: 65.2 });
    expect(lines.map((l) => [l.turn, l.text, transcriptTime(l.at_seconds)])).toEqual([["3", "Hello there!", "00:02"], ["4", "Hi", "01:05"]]);
  });
});

describe("voice signal", () => {
  it("rises fast, falls slow, and lingers through momentum", () => {
    const loud = new Array(512).fill(0).map((_, i) => 0.5 * Math.sin(i / 3));
    const bins = new Array(256).fill(0).map((_, i) => (i < 40 ? 0.8 : 0.1));
    let s = initialSignalState();
    s = stepSignal(s, loud, bins, 47);
    expect(s.signal.level).toBeCloseTo(0.35 * Math.min(1, Math.sqrt(0.125) * 4), 2);
    expect(s.signal.onset).toBeGreaterThan(0.5);
    const before = s.signal.level;
    s = stepSignal(s, new Array(512).fill(0), new Array(256).fill(0), 47);
    expect(s.signal.level).toBeCloseTo(before * 0.94, 5);
    expect(s.signal.bright).toBe(0);
    expect(s.signal.momentum).toBeGreaterThan(s.signal.level);
  });
});
