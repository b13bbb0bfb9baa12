// Test doubles for calling: media tracks and streams, a media leg that
// records what the engine asks of it, a peer connection, and a platform.
import { vi } from "vitest";
import type { CallLeg, CallPlatform, IceServer, LegHandlers } from "../engine/types";

export class FakeTrack extends EventTarget {
  enabled = true;
  readyState: "live" | "ended" = "live";
  constructor(readonly kind: "audio" | "video" = "audio") {
    super();
  }
  stop(): void {
    this.readyState = "ended";
  }
  /** The device went away: the browser ends the track and says so. */
  unplug(): void {
    this.readyState = "ended";
    this.dispatchEvent(new Event("ended"));
  }
}

export class FakeStream {
  constructor(readonly tracks: FakeTrack[] = [new FakeTrack()]) {}
  getTracks(): FakeTrack[] {
    return this.tracks;
  }
  getAudioTracks(): FakeTrack[] {
    return this.tracks.filter((t) => t.kind === "audio");
  }
}

export const asStream = (stream: FakeStream) => stream as unknown as MediaStream;

export class FakeLeg implements CallLeg {
  readonly calls: string[] = [];
  runnerId: string | null = null;
  localStream: MediaStream | null = null;
  offerError: unknown = null;
  constructor(
    readonly handlers: LegHandlers,
    readonly callId: string,
  ) {}
  setRunnerId(id: string | null): void {
    this.runnerId = id;
  }
  open(servers: IceServer[]): void {
    this.calls.push(`open:${servers.length}`);
  }
  async createOffer(options?: { mic: false }): Promise<{ sdp: string }> {
    this.calls.push(options?.mic === false ? "offer:nomic" : "offer");
    if (this.offerError) throw this.offerError;
    if (options?.mic !== false) this.localStream = asStream(new FakeStream());
    return { sdp: "v=0 offer" };
  }
  async attachMic(): Promise<void> {
    this.calls.push("attachMic");
    this.localStream = asStream(new FakeStream());
  }
  async setRemoteDescription(sdp: string): Promise<void> {
    this.calls.push(`remote:${sdp}`);
  }
  async addIceCandidate(candidate: string): Promise<void> {
    this.calls.push(`candidate:${candidate}`);
  }
  getLocalStream(): MediaStream | null {
    return this.localStream;
  }
  async replaceLocalAudio(): Promise<void> {}
  /** What the leg was told of the far end, in order: true held back, false let play. */
  readonly farEndHeld: boolean[] = [];
  holdFarEnd(held: boolean): void {
    this.farEndHeld.push(held);
  }
  close(): void {
    this.calls.push("close");
  }
  get closed(): boolean {
    return this.calls.includes("close");
  }
}

export function fakePlatform(overrides: Partial<CallPlatform> = {}) {
  const legs: FakeLeg[] = [];
  const platform: CallPlatform = {
    createCallLeg: (handlers, callId) => {
      const leg = new FakeLeg(handlers, callId);
      legs.push(leg);
      return leg;
    },
    audio: { start: vi.fn(), stop: vi.fn(), setSpeaker: vi.fn(), restartOutput: vi.fn() },
    callUi: { startCall: vi.fn(() => null), reportConnected: vi.fn(), endCall: vi.fn() },
    mic: { permission: vi.fn(async () => "granted" as const), request: vi.fn(async () => null) },
    notifyRateLimited: vi.fn(),
    canCall: () => true,
    ...overrides,
  };
  return { platform, legs, lastLeg: () => legs[legs.length - 1]! };
}

type Handler = ((event: any) => void) | null;

/** A peer connection that records what it is asked and lets the test play the browser's events. */
export class FakePeerConnection {
  connectionState: RTCPeerConnectionState = "new";
  iceConnectionState: RTCIceConnectionState = "new";
  signalingState: RTCSignalingState = "stable";
  onicecandidate: Handler = null;
  onicecandidateerror: Handler = null;
  ontrack: Handler = null;
  onconnectionstatechange: Handler = null;
  oniceconnectionstatechange: Handler = null;
  onsignalingstatechange: Handler = null;
  readonly added: RTCIceCandidateInit[] = [];
  readonly senders: Array<{ track: FakeTrack | null; replaceTrack: (t: FakeTrack | null) => Promise<void> }> = [];
  closed = false;
  stats = new Map<string, unknown>();
  constructor(readonly iceServers: IceServer[]) {}
  addTransceiver(): void {
    this.addSender(null);
  }
  addTrack(track: FakeTrack): void {
    this.addSender(track);
  }
  private addSender(track: FakeTrack | null): void {
    const sender = {
      track,
      replaceTrack: async (next: FakeTrack | null) => {
        sender.track = next;
      },
    };
    this.senders.push(sender);
  }
  getSenders() {
    return this.senders;
  }
  async createOffer() {
    return { type: "offer", sdp: "v=0 fake offer" };
  }
  async setLocalDescription(): Promise<void> {}
  async setRemoteDescription(): Promise<void> {
    this.signalingState = "stable";
  }
  async addIceCandidate(candidate: RTCIceCandidateInit): Promise<void> {
    this.added.push(candidate);
  }
  async getStats() {
    return this.stats;
  }
  close(): void {
    this.closed = true;
    this.connectionState = "closed";
  }
  setConnectionState(state: RTCPeerConnectionState): void {
    this.connectionState = state;
    this.onconnectionstatechange?.({});
  }
  setIceState(state: RTCIceConnectionState): void {
    this.iceConnectionState = state;
    this.oniceconnectionstatechange?.({});
  }
}

/** Lets promise chains and queued microtasks run. */
export async function flush(times = 10): Promise<void> {
  for (let i = 0; i < times; i++) await new Promise((resolve) => setTimeout(resolve, 0));
}

/** Collects console lines written by the pages' logger. */
export function captureConsole(): string[] {
  const lines: string[] = [];
  for (const method of ["debug", "info", "warn", "error"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void lines.push(`${method} ${args.map(String).join(" ")}`));
  }
  return lines;
}
