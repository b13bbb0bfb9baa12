import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import type { LegHandlers } from "../engine/types";
import { asStream, captureConsole, FakePeerConnection, FakeStream, FakeTrack, flush } from "../testing/fakes";
import { isStalled, routeOf } from "./callStats";
import { candidateType, createPeerConnectionLeg, iceErrorText } from "./peerConnection";

let timers: ManualTimers;
let consoleLines: string[];

beforeEach(() => {
  timers = manualTimers();
  consoleLines = captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function setup(openMic?: () => Promise<FakeStream>) {
  const pcs: FakePeerConnection[] = [];
  const mics: FakeStream[] = [];
  const handlers: LegHandlers = {
    onIceCandidate: vi.fn(),
    onRemoteStream: vi.fn(),
    onConnectionStateChange: vi.fn(),
    onOutputStalled: vi.fn(),
    onError: vi.fn(),
    onLocalStreamReplaced: vi.fn(),
  };
  const hooks = {
    createConnection: (servers: unknown) => {
      const pc = new FakePeerConnection(servers as never);
      pcs.push(pc);
      return pc as unknown as RTCPeerConnection;
    },
    createIceCandidate: (init: RTCIceCandidateInit) => init,
    createSessionDescription: (type: RTCSdpType, sdp: string) => ({ type, sdp }),
    getUserMedia: async () => {
      const stream = openMic ? await openMic() : new FakeStream();
      mics.push(stream);
      return asStream(stream);
    },
    streamOfTrack: (track: MediaStreamTrack) => asStream(new FakeStream([track as unknown as FakeTrack])),
    onRemoteStream: vi.fn(),
    onLocalStream: vi.fn(),
    onClose: vi.fn(),
    timers,
  };
  const leg = createPeerConnectionLeg(handlers, "call-1", hooks);
  return { leg, pcs, mics, handlers, hooks, pc: () => pcs[pcs.length - 1]! };
}

const candidate = (n: number) => JSON.stringify({ candidate: `candidate:${n} 1 udp 1 127.0.0.1 ${5000 + n} typ host`, sdpMid: "0", sdpMLineIndex: 0 });

describe("PeerConnection", () => {
  it("opens with the servers given, or the fallback STUN server when none", () => {
    const env = setup();
    env.leg.open([]);
    expect(env.pc().iceServers).toEqual([{ urls: expect.stringMatching(/^stun:.*:19302$/) }]);
  });

  it("keeps a live connection on a second open and replaces a failed one", () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    env.leg.open([{ urls: "stun:a" }]);
    expect(env.pcs).toHaveLength(1);
    env.pc().setConnectionState("failed");
    env.leg.open([{ urls: "stun:a" }]);
    expect(env.pcs).toHaveLength(2);
    expect(env.pcs[0]!.closed).toBe(true);
  });

  it("queues remote candidates until the answer, then adds them in order", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    for (const n of [1, 2, 3]) await env.leg.addIceCandidate(candidate(n));
    expect(env.pc().added).toEqual([]);
    await env.leg.setRemoteDescription("v=0 answer");
    expect(env.pc().added.map((c) => c.candidate!.split(" ")[5])).toEqual(["5001", "5002", "5003"]);
    await env.leg.addIceCandidate(candidate(4));
    expect(env.pc().added).toHaveLength(4);
    await env.leg.addIceCandidate("not json");
    expect(consoleLines.some((l) => l.includes("Error adding ICE candidate"))).toBe(true);
  });

  it("plays a track that came without a stream", () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    const track = new FakeTrack();
    track.enabled = false;
    env.pc().ontrack!({ track, streams: [] });
    expect(env.hooks.onRemoteStream).toHaveBeenCalledTimes(1);
    const played = vi.mocked(env.handlers.onRemoteStream).mock.calls[0]![0] as unknown as FakeStream;
    expect(played.getAudioTracks()).toEqual([track]);
    expect(track.enabled).toBe(true);
    expect(consoleLines.some((l) => l.includes("track event carried no stream"))).toBe(true);
  });

  it("offers with a bare transceiver, or with the microphone", async () => {
    const bare = setup();
    bare.leg.open([{ urls: "stun:a" }]);
    await bare.leg.createOffer({ mic: false });
    expect(bare.pc().senders).toEqual([expect.objectContaining({ track: null })]);
    expect(bare.mics).toHaveLength(0);
    await bare.leg.attachMic();
    expect(bare.pc().senders[0]!.track).toBe(bare.mics[0]!.tracks[0]);

    const withMic = setup();
    withMic.leg.open([{ urls: "stun:a" }]);
    await expect(withMic.leg.createOffer()).resolves.toEqual({ sdp: "v=0 fake offer" });
    expect(withMic.pc().senders[0]!.track).toBe(withMic.mics[0]!.tracks[0]);
  });

  it("re-takes an unplugged microphone three times, keeps it muted, then reports mic_lost", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    await env.leg.createOffer();
    env.mics[0]!.tracks[0]!.enabled = false;
    for (let i = 0; i < 3; i++) {
      env.mics[i]!.tracks[0]!.unplug();
      await flush();
    }
    expect(env.mics).toHaveLength(4);
    expect(env.pc().senders[0]!.track).toBe(env.mics[3]!.tracks[0]);
    expect(env.mics[3]!.tracks[0]!.enabled).toBe(false);
    expect(env.handlers.onError).not.toHaveBeenCalled();
    env.mics[3]!.tracks[0]!.unplug();
    await flush();
    expect(env.handlers.onError).toHaveBeenCalledWith(expect.objectContaining({ code: "mic_lost" }));
  });

  it("fails an offer whose leg closed while the microphone was being taken", async () => {
    let release!: () => void;
    const env = setup(() => new Promise((resolve) => (release = () => resolve(new FakeStream()))));
    env.leg.open([{ urls: "stun:a" }]);
    const offer = env.leg.createOffer();
    env.leg.close();
    release();
    await expect(offer).rejects.toThrow("Call leg closed while acquiring the microphone");
    expect(env.mics[0]!.tracks[0]!.readyState).toBe("ended");
  });

  it("tells its driver of every stream swapped onto the sender", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    await env.leg.createOffer();
    const next = new FakeStream();
    await env.leg.replaceLocalAudio(asStream(next));
    expect(env.handlers.onLocalStreamReplaced).toHaveBeenCalledWith(next);
    expect(env.leg.getLocalStream()).toBe(next);
    expect(env.mics[0]!.tracks[0]!.readyState).toBe("ended");
  });

  it("stops the new stream when the leg closes while its track is being put on the sender", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    await env.leg.createOffer();
    const sender = env.pc().senders[0]!;
    let finish!: () => void;
    sender.replaceTrack = (track) =>
      new Promise<void>((resolve) => {
        finish = () => {
          sender.track = track;
          resolve();
        };
      });
    const next = new FakeStream();
    const swapping = env.leg.replaceLocalAudio(asStream(next));
    env.leg.close();
    finish();
    await swapping;
    expect(next.tracks[0]!.readyState).toBe("ended");
    expect(env.leg.getLocalStream()).toBeNull();
    expect(env.handlers.onLocalStreamReplaced).not.toHaveBeenCalled();
  });

  it("closes everything: the connection, the microphone and the platform's side", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    await env.leg.createOffer();
    env.leg.close();
    expect(env.pc().closed).toBe(true);
    expect(env.mics[0]!.tracks[0]!.readyState).toBe("ended");
    expect(env.hooks.onClose).toHaveBeenCalled();
  });

  it("restarts stalled output at most twice per watch", async () => {
    const env = setup();
    env.leg.open([{ urls: "stun:a" }]);
    const pc = env.pc();
    pc.setIceState("connected");
    let packets = 0;
    for (let poll = 0; poll < 5; poll++) {
      packets += 100;
      pc.stats = new Map([["in", { type: "inbound-rtp", id: "in", kind: "audio", packetsReceived: packets, totalSamplesReceived: 480 }]]);
      timers.advance(5_000);
      await flush(2);
    }
    expect(env.handlers.onOutputStalled).toHaveBeenCalledTimes(2);
    expect(consoleLines.filter((l) => l.includes("audio output stalled"))).toHaveLength(4);
  });
});

describe("ICE words", () => {
  it.each([
    [null, "ICE candidate error"],
    [401, "TURN server rejected our credentials"],
    [403, "TURN server rejected our credentials"],
    [438, "TURN credentials have expired"],
    [300, "TURN server redirected us elsewhere"],
    [701, "STUN/TURN server could not be reached"],
    [500, "ICE candidate error"],
  ])("error code %s reads %s", (code, text) => expect(iceErrorText(code)).toBe(text));

  it.each([
    ["relay", "host", "turn-relay"],
    ["srflx", "host", "stun-reflexive"],
    ["host", "host", "direct"],
    ["prflx", "host", "prflx/host"],
  ])("%s + %s is %s", (local, remote, route) => expect(routeOf(local, remote)).toBe(route));

  it("reads the candidate type from its line", () => {
    expect(candidateType("candidate:1 1 udp 2 127.0.0.1 5000 typ srflx raddr 0.0.0.0")).toBe("srflx");
    expect(candidateType("candidate:1 1 udp 2 127.0.0.1 5000")).toBe("unknown");
  });

  it.each([
    [{ packetsReceived: 0, playedSamples: 10 }, { packetsReceived: 50, playedSamples: 10 }, true],
    [{ packetsReceived: 0, playedSamples: 10 }, { packetsReceived: 49, playedSamples: 10 }, false],
    [{ packetsReceived: 0, playedSamples: 10 }, { packetsReceived: 80, playedSamples: 11 }, false],
    [{ packetsReceived: 0, playedSamples: undefined }, { packetsReceived: 80, playedSamples: 10 }, false],
  ])("stall test %j → %j: %s", (before, after, stalled) => {
    const sample = (s: { packetsReceived: number; playedSamples: number | undefined }) => ({ at: 0, bytesSent: 0, bytesReceived: 0, ...s });
    expect(isStalled(sample(before), sample(after))).toBe(stalled);
  });
});
