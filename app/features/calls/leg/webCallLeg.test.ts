import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LegHandlers } from "../engine/types";
import { asStream, captureConsole, FakePeerConnection, FakeStream } from "../testing/fakes";
import { createWebCallLeg } from "./webCallLeg";

beforeEach(() => {
  captureConsole();
  vi.stubGlobal("RTCPeerConnection", FakePeerConnection);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const handlers = (): LegHandlers => ({
  onIceCandidate: vi.fn(),
  onRemoteStream: vi.fn(),
  onConnectionStateChange: vi.fn(),
  onOutputStalled: vi.fn(),
  onError: vi.fn(),
});

function setup() {
  let open!: (stream: FakeStream) => void;
  const openMic = vi.fn(() => new Promise<MediaStream>((resolve) => (open = (stream) => resolve(asStream(stream)))));
  const devices = { registerActive: vi.fn(), clearActive: vi.fn() };
  const leg = createWebCallLeg(handlers(), "call-1", { openMic, devices });
  leg.open([{ urls: "stun:a" }]);
  return { leg, devices, openMic: (stream: FakeStream) => open(stream) };
}

describe("the pages' call leg and the audio manager", () => {
  it("is the active call from the moment its microphone is in use until it closes", async () => {
    const env = setup();
    const offer = env.leg.createOffer();
    env.openMic(new FakeStream());
    await offer;
    expect(env.devices.registerActive).toHaveBeenCalledTimes(1);
    const hooks = env.devices.registerActive.mock.calls[0]![0];
    env.leg.close();
    expect(env.devices.clearActive).toHaveBeenCalledWith(hooks);
  });

  it("a leg closed while its microphone opened never becomes the active call", async () => {
    const env = setup();
    const offer = env.leg.createOffer();
    env.leg.close();
    const stream = new FakeStream();
    env.openMic(stream);
    await expect(offer).rejects.toThrow("Call leg closed while acquiring the microphone");
    expect(env.devices.registerActive).not.toHaveBeenCalled();
    expect(stream.tracks[0]!.readyState).toBe("ended");
  });
});
