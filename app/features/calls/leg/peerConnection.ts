// One call's media leg over a WebRTC peer connection: queues remote
// candidates until the answer is in, logs what ICE does, names the path in
// use, watches call quality and restarts stalled audio output.
import { logger, type Logger } from "../../../lib/log";
import { browserTimers, type RealtimeTimers } from "../../../lib/realtime";
import type { CallError, CallLeg, IceServer, LegHandlers } from "../engine/types";
import { isStalled, pathInUse, readQuality, type QualitySample } from "./callStats";
import { fallbackIceServers } from "./iceServers";
import { MicKeeper } from "./micKeeper";

export const QUALITY_POLL_MS = 5_000;
export const MAX_OUTPUT_RESTARTS = 2;

export interface LegPlatformHooks {
  createConnection(iceServers: IceServer[]): RTCPeerConnection;
  createIceCandidate(init: RTCIceCandidateInit): RTCIceCandidateInit | RTCIceCandidate;
  createSessionDescription(type: RTCSdpType, sdp: string): RTCSessionDescriptionInit;
  getUserMedia(): Promise<MediaStream>;
  /** A stream around a track that came without one. */
  streamOfTrack(track: MediaStreamTrack): MediaStream;
  onLocalStream?(stream: MediaStream): void;
  onRemoteStream?(stream: MediaStream): void;
  onClose?(): void;
  timers?: RealtimeTimers;
}

type LegState = "closed" | "open" | "negotiated";

export function candidateType(line: string): string {
  const match = / typ (\S+)/.exec(line);
  return match?.[1] ?? "unknown";
}

export function iceErrorText(code: number | undefined | null): string {
  if (!code) return "ICE candidate error";
  if (code === 401 || code === 403) return "TURN server rejected our credentials";
  if (code === 438) return "TURN credentials have expired";
  if (code === 300) return "TURN server redirected us elsewhere";
  if (code >= 700) return "STUN/TURN server could not be reached";
  return "ICE candidate error";
}

export function createPeerConnectionLeg(handlers: LegHandlers, callId: string, hooks: LegPlatformHooks): CallLeg {
  return new PeerConnectionLeg(handlers, callId, hooks);
}

class PeerConnectionLeg implements CallLeg {
  private pc: RTCPeerConnection | null = null;
  private state: LegState = "closed";
  private queue: string[] = [];
  private log: Logger;
  private readonly timers: RealtimeTimers;
  private readonly mic: MicKeeper;
  private qualityTimer: unknown = null;
  private lastSample: QualitySample | null = null;
  private stalled = false;
  private restarts = 0;
  private route: string | undefined;

  constructor(
    private readonly handlers: LegHandlers,
    private readonly callId: string,
    private readonly hooks: LegPlatformHooks,
  ) {
    this.log = logger.child({ module: "PeerConnection", callId });
    this.timers = hooks.timers ?? browserTimers;
    this.mic = new MicKeeper(
      {
        open: () => hooks.getUserMedia(),
        audioSender: () => this.audioSender(),
        isOpen: () => this.state !== "closed",
        onLost: (error: CallError) => handlers.onError(error),
        onSwapped: (stream) => {
          hooks.onLocalStream?.(stream);
          handlers.onLocalStreamReplaced?.(stream);
        },
      },
      this.log,
    );
  }

  setRunnerId(id: string | null): void {
    this.log = logger.child({ module: "PeerConnection", callId: this.callId, runnerId: id ?? undefined });
  }

  open(iceServers: IceServer[]): void {
    const existing = this.pc;
    if (existing && existing.connectionState !== "closed" && existing.connectionState !== "failed") return;
    if (existing) {
      // Candidates queued for a connection that never got its answer still belong to this call.
      if (this.state === "negotiated") this.queue = [];
      this.detach(existing);
    }
    const servers = iceServers.length > 0 ? iceServers : fallbackIceServers();
    this.log.info({ count: servers.length }, "creating peer connection");
    const pc = this.hooks.createConnection(servers);
    this.pc = pc;
    this.state = "open";
    this.stopQualityWatch();
    const current = () => this.pc === pc;

    pc.onicecandidate = (event) => {
      if (!current()) return;
      if (!event.candidate) {
        this.log.info("ICE gathering complete");
        return;
      }
      this.log.info({ type: candidateType(event.candidate.candidate) }, "local ICE candidate");
      this.handlers.onIceCandidate(event.candidate);
    };
    pc.onicecandidateerror = (event) => {
      if (!current()) return;
      const e = event as RTCPeerConnectionIceErrorEvent;
      this.log.warn(
        { url: e.url, errorCode: e.errorCode, errorText: e.errorText, address: e.address, port: e.port },
        iceErrorText(e.errorCode),
      );
    };
    pc.ontrack = (event) => {
      if (!current()) return;
      let stream = event.streams?.[0];
      if (!stream) {
        // An answer that names no stream ("a=msid:- …") still carries audio: play the track itself.
        this.log.warn("track event carried no stream");
        stream = this.hooks.streamOfTrack(event.track);
      }
      for (const track of stream.getAudioTracks()) track.enabled = true;
      this.log.info("remote stream received");
      this.hooks.onRemoteStream?.(stream);
      this.handlers.onRemoteStream(stream);
    };
    pc.onconnectionstatechange = () => {
      if (!current()) return;
      this.log.info({ state: pc.connectionState }, "connection state");
      this.handlers.onConnectionStateChange(pc.connectionState);
    };
    pc.oniceconnectionstatechange = () => {
      if (!current()) return;
      const state = pc.iceConnectionState;
      this.log.info({ state }, "ICE connection state");
      if (state === "connected" || state === "completed") {
        void this.logPathInUse(pc);
        if (this.qualityTimer === null) this.startQualityWatch(pc);
      } else if (state === "failed" || state === "disconnected" || state === "closed") {
        this.stopQualityWatch();
      }
    };
    pc.onsignalingstatechange = () => {
      if (current()) this.log.info({ state: pc.signalingState }, "signaling state");
    };
  }

  async createOffer(options?: { mic: false }): Promise<{ sdp: string }> {
    const pc = this.pc;
    if (!pc) throw new Error("Peer connection not initialized");
    const withMic = options?.mic !== false;
    if (!withMic) {
      pc.addTransceiver("audio", { direction: "sendrecv" });
    } else {
      const stream = await this.mic.take();
      if (this.pc !== pc) throw new Error("Call leg closed while acquiring the microphone");
      for (const track of stream.getTracks()) pc.addTrack(track, stream);
      this.hooks.onLocalStream?.(stream);
    }
    const offer = await pc.createOffer();
    if (this.pc !== pc) throw new Error("Call leg closed while creating the offer");
    await pc.setLocalDescription(offer);
    this.log.info({ length: offer.sdp?.length ?? 0, withMic }, "offer created");
    return { sdp: offer.sdp ?? "" };
  }

  async attachMic(): Promise<void> {
    const sender = this.audioSender();
    if (!sender) throw new Error("No audio channel to put the microphone on");
    const stream = await this.mic.take();
    const track = stream.getAudioTracks()[0] ?? null;
    await sender.replaceTrack(track);
    this.hooks.onLocalStream?.(stream);
    this.log.info("microphone attached");
  }

  async setRemoteDescription(sdp: string, type: RTCSdpType = "answer"): Promise<void> {
    const pc = this.pc;
    if (!pc) throw new Error("Peer connection not initialized");
    await pc.setRemoteDescription(this.hooks.createSessionDescription(type, sdp));
    this.log.info({ type, signalingState: pc.signalingState }, "remote description set");
    if (this.pc !== pc) return;
    this.state = "negotiated";
    const queued = this.queue;
    this.queue = [];
    if (queued.length > 0) this.log.info({ count: queued.length }, "draining queued ICE candidates");
    for (const candidate of queued) await this.addNow(pc, candidate);
  }

  async addIceCandidate(candidate: string): Promise<void> {
    if (this.state === "negotiated" && this.pc) {
      await this.addNow(this.pc, candidate);
      return;
    }
    this.queue.push(candidate);
    this.log.info({ queued: this.queue.length }, "queued ICE candidate");
  }

  getLocalStream(): MediaStream | null {
    return this.mic.stream;
  }

  async replaceLocalAudio(stream: MediaStream): Promise<void> {
    await this.mic.swap(stream);
  }

  close(): void {
    this.log.info("closing peer connection");
    this.stopQualityWatch();
    this.state = "closed";
    this.queue = [];
    const pc = this.pc;
    this.pc = null;
    if (pc) this.detach(pc);
    this.mic.release();
    this.hooks.onClose?.();
  }

  // ---- helpers ----

  private detach(pc: RTCPeerConnection): void {
    pc.onicecandidate = pc.onicecandidateerror = pc.ontrack = null;
    pc.onconnectionstatechange = pc.oniceconnectionstatechange = pc.onsignalingstatechange = null;
    try {
      pc.close();
    } catch (error) {
      this.log.warn({ err: error }, "Error closing peer connection (ignored)");
    }
  }

  private audioSender(): RTCRtpSender | null {
    const senders = this.pc?.getSenders() ?? [];
    return senders.find((s) => !s.track || s.track.kind === "audio") ?? null;
  }

  private async addNow(pc: RTCPeerConnection, text: string): Promise<void> {
    try {
      const init = JSON.parse(text) as RTCIceCandidateInit;
      this.log.info({ type: candidateType(init.candidate ?? "") }, "remote ICE candidate");
      await pc.addIceCandidate(this.hooks.createIceCandidate(init));
    } catch (error) {
      this.log.error({ err: error }, "Error adding ICE candidate");
    }
  }

  private async logPathInUse(pc: RTCPeerConnection): Promise<void> {
    try {
      const path = pathInUse(await pc.getStats());
      if (!path) {
        this.log.info("ICE connected (selected pair not in stats)");
        return;
      }
      this.route = path.route;
      this.log.info({ local: path.local, remote: path.remote, route: path.route }, "ICE path in use");
    } catch {
      this.log.info("ICE connected (could not read path)");
    }
  }

  private startQualityWatch(pc: RTCPeerConnection): void {
    this.log.info("watching call quality");
    this.lastSample = null;
    this.qualityTimer = this.timers.setInterval(() => void this.pollQuality(pc), QUALITY_POLL_MS);
  }

  private stopQualityWatch(): void {
    if (this.qualityTimer === null) return;
    this.timers.clearInterval(this.qualityTimer);
    this.qualityTimer = null;
    this.log.info("stopped watching call quality");
  }

  private async pollQuality(pc: RTCPeerConnection): Promise<void> {
    let report: RTCStatsReport;
    try {
      report = await pc.getStats();
    } catch (error) {
      this.log.warn({ err: error }, "getStats failed during quality poll");
      return;
    }
    if (this.pc !== pc || this.qualityTimer === null) return;
    const previous = this.lastSample;
    const { fields, sample } = readQuality(report, this.timers.now(), previous);
    this.lastSample = sample;
    this.log.info({ ...fields, route: this.route }, "call quality");
    if (isStalled(previous, sample)) {
      const restart = this.restarts < MAX_OUTPUT_RESTARTS;
      this.stalled = true;
      this.log.warn({ restarts: this.restarts, restart }, "audio output stalled: packets arrive but nothing is played");
      if (restart) {
        this.restarts += 1;
        this.handlers.onOutputStalled();
      }
    } else if (this.stalled) {
      this.stalled = false;
      this.log.info("audio output recovered");
    }
  }
}
