import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { VoiceCapture, VoiceDevice } from "./recorderDevice";
import { useVoiceRecorder } from "./useVoiceRecorder";

/** A microphone whose level is set by the test, and what happened to it. */
function fakeDevice({ refuse = false } = {}) {
  const log = { opened: 0, released: 0, finished: 0 };
  let amplitude = 0;
  const device: VoiceDevice = {
    async open(): Promise<VoiceCapture> {
      log.opened += 1;
      if (refuse) throw new DOMException("denied", "NotAllowedError");
      return {
        sampleCount: 1024,
        readSamples: (into) => into.fill(amplitude),
        finish: async () => {
          log.finished += 1;
          return new Uint8Array([79, 103, 103, 83]);
        },
        release: () => {
          log.released += 1;
        },
      };
    },
  };
  return { device, log, setAmplitude: (a: number) => (amplitude = a) };
}

const urls = { created: [] as string[], revoked: [] as string[] };
const options = (device: VoiceDevice) => ({
  device,
  createUrl: () => {
    const url = `blob:take-${urls.created.length}`;
    urls.created.push(url);
    return url;
  },
  revokeUrl: (url: string) => urls.revoked.push(url),
});

beforeEach(() => {
  vi.useFakeTimers();
  urls.created = [];
  urls.revoked = [];
});
afterEach(() => vi.useRealTimers());

async function startRecording(device: VoiceDevice) {
  const hook = renderHook(() => useVoiceRecorder(options(device)));
  await act(() => hook.result.current.start());
  return hook;
}

describe("voice notes", () => {
  it("records 0.3 s as a one-second take with 40 bars and lets go of the microphone", async () => {
    const mic = fakeDevice();
    const { result } = await startRecording(mic.device);
    mic.setAmplitude(0.9);
    await act(async () => vi.advanceTimersByTime(300));
    expect(result.current.state).toMatchObject({ kind: "recording", levels: [28, 28, 28] });
    await act(() => result.current.stop());
    const state = result.current.state;
    expect(state.kind).toBe("review");
    if (state.kind !== "review") return;
    expect(state.take.seconds).toBe(1);
    expect(state.take.bars).toEqual(Array(40).fill(28));
    expect(state.take.file.name).toBe("voice-note.ogg");
    expect(state.take.file.type).toBe("audio/ogg");
    expect(mic.log).toEqual({ opened: 1, released: 1, finished: 1 });
  });

  it("stops by itself at 15:00 and goes to review", async () => {
    const mic = fakeDevice();
    const { result } = await startRecording(mic.device);
    await act(async () => vi.advanceTimersByTime(899_900));
    expect(result.current.state.kind).toBe("recording");
    await act(async () => vi.advanceTimersByTime(100));
    await act(async () => undefined);
    const state = result.current.state;
    expect(state.kind).toBe("review");
    if (state.kind === "review") expect(state.take.seconds).toBe(900);
    expect(mic.log.released).toBe(1);
    // The meter keeps the last 40 levels only.
    await act(async () => vi.advanceTimersByTime(1000));
    expect(result.current.state.kind).toBe("review");
  });

  it("shows only the last 40 levels while recording", async () => {
    const { result } = await startRecording(fakeDevice().device);
    await act(async () => vi.advanceTimersByTime(10_000));
    const state = result.current.state;
    expect(state.kind === "recording" && state.levels.length).toBe(40);
  });

  it("releases the microphone when the composer goes while recording", async () => {
    const mic = fakeDevice();
    const hook = await startRecording(mic.device);
    await act(async () => vi.advanceTimersByTime(500));
    hook.unmount();
    expect(mic.log.released).toBe(1);
    expect(mic.log.finished).toBe(0);
  });

  it("is blocked when the microphone is refused, and asks again on the next press", async () => {
    const mic = fakeDevice({ refuse: true });
    const { result } = await startRecording(mic.device);
    expect(result.current.state.kind).toBe("blocked");
    await act(() => result.current.start());
    expect(mic.log.opened).toBe(2);
  });

  it("throwing the take away releases its URL", async () => {
    const { result } = await startRecording(fakeDevice().device);
    await act(() => result.current.stop());
    act(() => result.current.discard());
    expect(result.current.state.kind).toBe("idle");
    expect(urls.revoked).toEqual(["blob:take-0"]);
  });

  it("throwing a running recording away releases the microphone without a take", async () => {
    const mic = fakeDevice();
    const { result } = await startRecording(mic.device);
    act(() => result.current.discard());
    expect(result.current.state.kind).toBe("idle");
    expect(mic.log.released).toBe(1);
    expect(urls.created).toEqual([]);
  });
});
