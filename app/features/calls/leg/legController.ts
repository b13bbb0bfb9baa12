// When a call's media leg opens, offers, takes the microphone and accepts
// the answer. One controller per engine; each attempt resets it.
import { logger } from "../../../lib/log";
import { classifyMicError } from "../engine/micErrors";
import type { CallError, CallLeg, IceServer } from "../engine/types";

const log = logger.child({ module: "CallLeg" });
const wsLog = logger.child({ module: "ws" });

export type LegSource = "fresh" | "prepared";
export type LegStep = "new" | "open" | "negotiated" | "started";

export interface LegStage {
  source: LegSource;
  step: LegStep;
}

export interface LegControllerHooks {
  createLeg(): CallLeg;
  isOver(): boolean;
  runnerId(): string | null;
  isMuted(): boolean;
  /** Sends on the call socket when it is connected; false when it is not. */
  sendIfConnected(message: { type: "offer"; sdp: string; runner_id: string }): boolean;
  publishLocalStream(stream: MediaStream): void;
  fail(error: CallError): void;
}

export class LegController {
  leg: CallLeg | null = null;
  stage: LegStage = { source: "fresh", step: "new" };

  constructor(private readonly hooks: LegControllerHooks) {}

  /** Closes the current leg; adopts a prepared, negotiated one or creates a fresh one. */
  setLeg(prepared?: CallLeg): void {
    this.leg?.close();
    this.leg = null;
    if (prepared) {
      this.leg = prepared;
      this.stage = { source: "prepared", step: "negotiated" };
      return;
    }
    this.stage = { source: "fresh", step: "new" };
    this.leg = this.hooks.createLeg();
  }

  close(): void {
    this.leg?.close();
    this.leg = null;
  }

  /** The backend could not take the prepared leg: start over with a fresh one. */
  fallBackToFresh(): void {
    log.info("Server could not take the prepared leg; negotiating afresh");
    try {
      this.setLeg();
    } catch (error) {
      log.error({ err: error }, "Error opening call leg");
      this.hooks.fail(legFailure("webrtc_init_error", error, "Failed to start call audio"));
    }
  }

  open(iceServers: IceServer[]): void {
    try {
      if (!this.leg) throw new Error("Call leg not created");
      if (this.stage.step !== "new") return;
      this.leg.open(iceServers);
      this.stage = { source: "fresh", step: "open" };
    } catch (error) {
      log.error({ err: error }, "Error opening call leg");
      this.hooks.fail(legFailure("webrtc_init_error", error, "Failed to start call audio"));
    }
  }

  async startAudio(): Promise<void> {
    const leg = this.leg;
    const stage = this.stage;
    try {
      if (!leg) throw new Error("Call leg not created");
      const runnerId = this.hooks.runnerId();
      if (!runnerId) throw new Error("runner_id is required to send offer");
      if (stage.step === "new") {
        log.info("Leg not open yet, the offer waits for call_progress");
        return;
      }
      if (stage.step === "started") {
        log.info("Call audio already under way, skipping");
        return;
      }
      if (this.hooks.isOver()) {
        log.info("Ignoring startAudio - call has already ended");
        return;
      }
      this.stage = { source: stage.source, step: "started" };
      if (stage.source === "prepared") {
        await leg.attachMic();
        if (this.leg !== leg) return;
        // The mute is the call's: a leg without a page stream takes it too.
        leg.setMuted?.(this.hooks.isMuted());
        const local = leg.getLocalStream();
        if (local) this.hooks.publishLocalStream(local);
        return;
      }
      const { sdp } = await leg.createOffer();
      if (this.leg !== leg) return;
      leg.setMuted?.(this.hooks.isMuted());
      const local = leg.getLocalStream();
      if (local) this.hooks.publishLocalStream(local);
      if (this.hooks.isOver()) return;
      wsLog.info("send offer (about to send)");
      if (!this.hooks.sendIfConnected({ type: "offer", sdp, runner_id: runnerId })) {
        wsLog.warn("WebSocket not connected, cannot send offer");
      }
    } catch (error) {
      if (this.hooks.isOver()) {
        log.info({ err: error }, "Error creating offer after call ended - ignoring");
        return;
      }
      const micError = classifyMicError(error);
      if (micError) {
        log.error({ err: error, micCode: micError.code }, "Could not take the microphone");
        this.hooks.fail(micError);
        return;
      }
      log.error({ err: error }, "Error creating offer");
      this.hooks.fail(legFailure("offer_error", error, "Failed to create call offer"));
    }
  }

  async acceptAnswer(sdp: string): Promise<void> {
    try {
      if (!this.leg) throw new Error("Call leg not created");
      if (this.hooks.isOver()) {
        log.info("Ignoring answer - call has already ended");
        return;
      }
      log.info({ length: sdp.length }, "Setting remote description (answer)");
      await this.leg.setRemoteDescription(sdp, "answer");
    } catch (error) {
      if (this.hooks.isOver()) {
        log.info({ err: error }, "Error handling answer after call ended - ignoring");
        return;
      }
      log.error({ err: error }, "Error handling answer");
      this.hooks.fail(legFailure("answer_error", error, "Failed to set remote description"));
    }
  }
}

function legFailure(code: string, error: unknown, fallback: string): CallError {
  const message = error instanceof Error ? error.message : "";
  return { code, title: "Call Error", detail: message || fallback };
}
