import { describe, expect, it, vi } from "vitest";
import { nextFrameStart, openVoicePipeline, PLAYBACK_LEAD_S } from "./voicePipeline";

describe("when a voice frame plays", () => {
  it.each([
    { name: "the first frame, a lead ahead", end: 0, now: 1, start: 1 + PLAYBACK_LEAD_S },
    { name: "audio still queued: right after it, even with less than the lead left", end: 1.03, now: 1, start: 1.03 },
    { name: "a frame arriving a little late while audio still plays joins on", end: 1.005, now: 1, start: 1.005 },
    { name: "the queue ran dry: a lead ahead of now", end: 0.98, now: 1, start: 1 + PLAYBACK_LEAD_S },
  ])("$name", ({ end, now, start }) => expect(nextFrameStart(end, now)).toBeCloseTo(start, 9));
});

// An audio context as far as the pipeline uses it; `sinks` says whether it
// can choose an output device (a WebKit web view's cannot).
function fakeAudioContext(sinks: boolean) {
  const routed: string[] = [];
  const node = () => ({ connect: () => undefined, disconnect: () => undefined });
  class FakeContext {
    state = "running";
    sampleRate: number;
    currentTime = 0;
    destination = node();
    audioWorklet = { addModule: async () => undefined };
    constructor(options: { sampleRate: number }) {
      this.sampleRate = options.sampleRate;
      if (sinks) (this as unknown as { setSinkId(id: string): Promise<void> }).setSinkId = async (id: string) => void routed.push(id);
    }
    createGain = node;
    createMediaStreamDestination = () => ({ ...node(), stream: { getTracks: () => [] } });
    createMediaStreamSource = node;
    resume = async () => undefined;
    close = async () => void (this.state = "closed");
  }
  class FakeWorklet {
    port = { onmessage: null as unknown };
    connect() {}
    disconnect() {}
  }
  return { FakeContext, FakeWorklet, routed };
}

describe("the voice pipeline's speaker", () => {
  const mic = () => ({ getTracks: () => [{ stop: () => undefined }] }) as unknown as MediaStream;

  it.each([
    { name: "a context that can choose one plays on the chosen speaker", sinks: true, routed: ["spk-1", "spk-2"] },
    { name: "a context that cannot (a WebKit web view) plays on the default one, without an error", sinks: false, routed: [] },
  ])("$name", async ({ sinks, routed }) => {
    const fake = fakeAudioContext(sinks);
    vi.stubGlobal("AudioContext", fake.FakeContext);
    vi.stubGlobal("AudioWorkletNode", fake.FakeWorklet);
    vi.spyOn(URL, "createObjectURL").mockReturnValue("blob:voice-capture");
    try {
      const pipeline = await openVoicePipeline({ sampleRate: 16_000, openMic: async () => mic(), onFrame: () => undefined, speakerId: "spk-1" });
      await expect(pipeline.setOutputDevice("spk-2")).resolves.toBeUndefined();
      expect(fake.routed).toEqual(routed);
      pipeline.close();
    } finally {
      vi.unstubAllGlobals();
      vi.restoreAllMocks();
    }
  });
});
