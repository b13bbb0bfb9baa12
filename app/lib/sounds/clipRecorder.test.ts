import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ClipRecorder } from "./clipRecorder";
import type { ClipCapture } from "./microphoneCapture";

function fakeCapture(rate = 8000, level = 200) {
  let listener: ((block: Float32Array) => void) | null = null;
  const capture: ClipCapture & { released: number; feed(seconds: number): void } = {
    sampleRate: rate,
    levelSize: 16,
    released: 0,
    readLevels: (into) => into.fill(level).forEach((_, i) => (into[i] = i % 2 ? level : 256 - level)),
    onBlock: (l) => (listener = l),
    release: () => void (capture.released += 1),
    feed: (seconds) => {
      for (let i = 0; i < seconds; i += 1) listener?.(new Float32Array(rate).fill(0.5));
    },
  };
  return capture;
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("clip recorder", () => {
  it("a bar every 100 ms and a second every 1000 ms", async () => {
    const capture = fakeCapture();
    const recorder = new ClipRecorder(async () => capture);
    expect(await recorder.start()).toBe(true);
    expect(recorder.getState()).toMatchObject({ recording: true, seconds: 0 });
    vi.advanceTimersByTime(350);
    expect(recorder.getState().waveform.filter((h) => h > 4)).toHaveLength(3);
    expect(recorder.getState().waveform).toHaveLength(40);
    vi.advanceTimersByTime(650);
    expect(recorder.getState().seconds).toBe(1);
  });

  it("stops by itself at 30 s and hands over a WAV of at most 30 s", async () => {
    const capture = fakeCapture(8000);
    const taken: Array<{ file: File; seconds: number; bars: number[] }> = [];
    const recorder = new ClipRecorder(async () => capture, (clip) => taken.push(clip));
    await recorder.start();
    capture.feed(32);
    vi.advanceTimersByTime(29_999);
    expect(recorder.getState().recording).toBe(true);
    vi.advanceTimersByTime(1);
    expect(recorder.getState()).toMatchObject({ recording: false, seconds: 30 });
    expect(taken).toHaveLength(1);
    const [clip] = taken;
    expect(clip!.seconds).toBe(30);
    expect(clip!.bars).toHaveLength(40);
    expect(clip!.file.name).toBe("recording.wav");
    expect(clip!.file.type).toBe("audio/wav");
    expect(clip!.file.size).toBe(44 + 30 * 8000 * 2);
    expect(capture.released).toBe(1);
    // No timer keeps running after the stop.
    vi.advanceTimersByTime(5_000);
    expect(recorder.getState().seconds).toBe(30);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("stop answers the seconds so far and the stretched bars", async () => {
    const capture = fakeCapture();
    const recorder = new ClipRecorder(async () => capture);
    await recorder.start();
    capture.feed(1);
    vi.advanceTimersByTime(1_000);
    const clip = recorder.stop();
    expect(clip!.seconds).toBe(1);
    // Ten bars, each repeated four times.
    expect(new Set(clip!.bars).size).toBe(1);
    expect(clip!.file.size).toBe(44 + 8000 * 2);
    expect(recorder.stop()).toBeNull();
  });

  it("a refused microphone leaves it idle; cancel cleans up", async () => {
    const refused = new ClipRecorder(() => Promise.reject(new DOMException("denied", "NotAllowedError")));
    expect(await refused.start()).toBe(false);
    expect(refused.getState().recording).toBe(false);
    expect(vi.getTimerCount()).toBe(0);

    const capture = fakeCapture();
    const recorder = new ClipRecorder(async () => capture);
    await recorder.start();
    recorder.cancel();
    expect(recorder.getState().recording).toBe(false);
    expect(capture.released).toBe(1);
    expect(vi.getTimerCount()).toBe(0);
  });
});
