// The call socket and, for "while_ringing" rings, the media leg made ready
// for one ring before the user answers it.
import { logger } from "../../../lib/log";
import type { RealtimeMessage, RealtimeTimers } from "../../../lib/realtime";
import type { CallSocket, CallSocketHandlers } from "../engine/callSocket";
import type { CallLeg, LegHandlers, LegSetup } from "../engine/types";
import { iceServersFrom } from "../leg/iceServers";

const log = logger.child({ module: "PreparedRing" });

export const PREPARED_NEGOTIATION_MS = 5_000;
export const PREPARED_REQUEST_DEADLINE_MS = 10_000;
export const PREPARED_EXPIRY_MS = 60_000;

export type PreparedState = "asking" | "offered" | "negotiated" | "idle" | "taken" | "released";
export type ReleaseReason = "expired" | "failed" | "withdrawn" | "declined" | "superseded";
export type ReleaseCause = "timeout" | "prepare_failed" | "socket_closed";

export type AnswerResult =
  | { kind: "released"; reason: ReleaseReason }
  | { kind: "idle"; socket: CallSocket }
  | { kind: "negotiated"; callId: string; socket: CallSocket; runnerId: string; leg: CallLeg };

export interface PreparedRingOptions {
  ringId: string;
  legSetup: LegSetup;
  callId: string;
  socket: CallSocket;
  token: string;
  nodeUrl: string;
  timers: RealtimeTimers;
  createLeg(handlers: LegHandlers, callId: string): CallLeg;
  sendToRingNode(token: string, nodeUrl: string, message: { type: "reject_ring"; ring_id: string }): Promise<void>;
  /** The node withdrew the ring on the prepared socket: it is no longer on offer. */
  onWithdrawn?(ringId: string): void;
}

export class PreparedRing {
  readonly ringId: string;
  readonly legSetup: LegSetup;
  readonly callId: string;
  state: PreparedState;
  releaseReason: ReleaseReason | null = null;
  private readonly socket: CallSocket;
  private socketInState = false;
  private runnerId: string | null = null;
  private leg: CallLeg | null = null;
  private heldStream: MediaStream | null = null;
  private negotiationTimer: unknown = null;
  private expiryTimer: unknown = null;
  private waiters: Array<() => void> = [];
  // Where the leg's events go: the ring while it rings, the call once taken.
  private legTarget: LegHandlers;

  constructor(private readonly options: PreparedRingOptions) {
    this.ringId = options.ringId;
    this.legSetup = options.legSetup;
    this.callId = options.callId;
    this.socket = options.socket;
    this.legTarget = this.ringingLegHandlers();
    const { timers } = options;
    this.expiryTimer = timers.setTimeout(() => this.release("expired"), PREPARED_EXPIRY_MS);
    if (options.legSetup !== "while_ringing") {
      this.state = "idle";
      return;
    }
    this.state = "asking";
    this.negotiationTimer = timers.setTimeout(() => this.release("failed", "timeout"), PREPARED_NEGOTIATION_MS);
    const handlers: CallSocketHandlers = {
      onMessage: (message) => this.onSocketMessage(message),
      onFatal: () => this.release("failed", "socket_closed"),
    };
    this.socket
      .request(
        () => {
          this.socketInState = true;
          this.socket.send({ type: "prepare_ring", ring_id: this.ringId });
        },
        PREPARED_REQUEST_DEADLINE_MS,
        handlers,
      )
      .then(
        (result) => {
          if (result.kind === "redirect") this.release("failed", "prepare_failed");
        },
        () => this.release("failed", "socket_closed"),
      );
  }

  // ---- while it rings ----

  private onSocketMessage(message: RealtimeMessage): void {
    switch (message.type) {
      case "call_progress": {
        const runnerId = (message as { runner_id?: unknown }).runner_id;
        if (this.state !== "asking" || typeof runnerId !== "string" || !runnerId) return;
        void this.offer(runnerId, (message as { ice_servers?: unknown }).ice_servers);
        return;
      }
      case "answer": {
        if (this.state !== "offered" || !this.leg) return;
        void this.applyAnswer(this.leg, String((message as { sdp?: unknown }).sdp ?? ""));
        return;
      }
      case "ice_candidate": {
        const candidate = (message as { candidate?: unknown }).candidate;
        if (this.leg && candidate !== undefined) void this.leg.addIceCandidate(typeof candidate === "string" ? candidate : JSON.stringify(candidate));
        return;
      }
      case "prepare_ring_failed":
        log.info({ reason: (message as { reason?: unknown }).reason }, "node would not prepare");
        this.release("failed", "prepare_failed");
        return;
      case "ring_canceled":
      case "call_ended":
        if (this.release("withdrawn")) this.options.onWithdrawn?.(this.ringId);
        return;
    }
  }

  private async offer(runnerId: string, iceServers: unknown): Promise<void> {
    try {
      const leg = this.options.createLeg(this.legProxy(), this.callId);
      // A leg that plays the far end itself keeps it quiet while the ring rings.
      leg.holdFarEnd?.(true);
      this.leg = leg;
      this.runnerId = runnerId;
      this.setState("offered");
      leg.setRunnerId(runnerId);
      leg.open(iceServersFrom(iceServers));
      const { sdp } = await leg.createOffer({ mic: false });
      if (this.state !== "offered" || this.leg !== leg) return;
      this.socket.send({ type: "offer", sdp, runner_id: runnerId });
    } catch (error) {
      if (this.state === "released" || this.state === "taken") return;
      log.warn({ err: error }, "could not offer the ring's leg");
      this.release("failed", "prepare_failed");
    }
  }

  private async applyAnswer(leg: CallLeg, sdp: string): Promise<void> {
    try {
      await leg.setRemoteDescription(sdp, "answer");
      if (this.state !== "offered" || this.leg !== leg) return;
      this.clearNegotiationTimer();
      this.setState("negotiated");
      log.info({ ringId: this.ringId }, "prepared ring negotiated");
    } catch (error) {
      if (this.state !== "offered") return;
      log.warn({ err: error }, "could not apply the ring's answer");
      this.release("failed", "prepare_failed");
    }
  }

  private ringingLegHandlers(): LegHandlers {
    return {
      onIceCandidate: (candidate) => {
        if (!this.leg || !this.runnerId || !this.socket.isConnected()) return;
        this.socket.send({ type: "ice_candidate", candidate: JSON.stringify(candidate.toJSON()), runner_id: this.runnerId });
      },
      onRemoteStream: (stream) => {
        // The caller is not heard while the ring still rings.
        for (const track of stream.getAudioTracks()) track.enabled = false;
        this.heldStream = stream;
      },
      onConnectionStateChange: (state) => {
        if (state === "failed") this.release("failed", "prepare_failed");
      },
      onOutputStalled: () => undefined,
      onError: () => this.release("failed", "prepare_failed"),
    };
  }

  private legProxy(): LegHandlers {
    return {
      onIceCandidate: (candidate) => this.legTarget.onIceCandidate(candidate),
      onRemoteStream: (stream) => this.legTarget.onRemoteStream(stream),
      onConnectionStateChange: (state) => this.legTarget.onConnectionStateChange(state),
      onOutputStalled: () => this.legTarget.onOutputStalled(),
      onError: (error) => this.legTarget.onError(error),
      onLocalStreamReplaced: (stream) => this.legTarget.onLocalStreamReplaced?.(stream),
    };
  }

  // ---- answering ----

  /**
   * The socket of a ring prepared without a leg, taken at once: the answer's
   * request then goes out in the same turn as the Accept, ahead of the
   * screens it redraws. Null when the ring holds anything else (its answer
   * then goes through `answer`).
   */
  takeIdle(): CallSocket | null {
    if (this.state !== "idle" || !this.socket.isUsable()) return null;
    this.clearTimer("expiryTimer");
    this.setState("taken");
    return this.socket;
  }

  async answer(socketHandlers: CallSocketHandlers, legHandlers: LegHandlers): Promise<AnswerResult> {
    this.clearTimer("expiryTimer");
    while (this.state === "asking" || this.state === "offered") {
      await new Promise<void>((resolve) => this.waiters.push(resolve));
    }
    const state = this.state as PreparedState;
    if (state === "released") return { kind: "released", reason: this.releaseReason ?? "failed" };
    if (state === "idle") {
      if (this.socket.isUsable()) {
        this.setState("taken");
        return { kind: "idle", socket: this.socket };
      }
      this.release("failed", "socket_closed");
      return { kind: "released", reason: "failed" };
    }
    if (state === "negotiated" && this.leg && this.runnerId) {
      this.setState("taken");
      this.legTarget = legHandlers;
      this.socket.retarget(socketHandlers);
      if (this.heldStream) legHandlers.onRemoteStream(this.heldStream);
      this.leg.holdFarEnd?.(false);
      log.info({ ringId: this.ringId }, "prepared ring taken");
      return { kind: "negotiated", callId: this.callId, socket: this.socket, runnerId: this.runnerId, leg: this.leg };
    }
    throw new Error(`A ${state} ring cannot be answered`);
  }

  // ---- releasing ----

  /** Ends the preparation; false when it was already taken or released. */
  release(reason: ReleaseReason, cause?: ReleaseCause): boolean {
    const left = this.state;
    if (left === "taken" || left === "released") return false;
    this.releaseReason = reason;
    this.setState("released");
    this.clearNegotiationTimer();
    this.clearTimer("expiryTimer");
    this.leg?.close();
    this.leg = null;
    if (reason === "declined") this.decline();
    this.socket.close();
    log.info({ reason, cause, left }, "prepared ring released");
    return true;
  }

  private decline(): void {
    const message = { type: "reject_ring" as const, ring_id: this.ringId };
    if (this.socketInState && this.socket.isConnected()) {
      try {
        this.socket.send(message);
        return;
      } catch {
        // fall through to a ring-control socket
      }
    }
    this.options
      .sendToRingNode(this.options.token, this.options.nodeUrl, message)
      .catch((error: unknown) => log.warn({ err: error }, "could not decline the ring"));
  }

  // ---- helpers ----

  private setState(state: PreparedState): void {
    this.state = state;
    const waiters = this.waiters;
    this.waiters = [];
    for (const wake of waiters) wake();
  }

  private clearNegotiationTimer(): void {
    this.clearTimer("negotiationTimer");
  }

  private clearTimer(name: "negotiationTimer" | "expiryTimer"): void {
    const handle = this[name];
    if (handle === null) return;
    this.options.timers.clearTimeout(handle);
    this[name] = null;
  }
}
