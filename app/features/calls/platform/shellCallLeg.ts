// The shell's media leg: the call's audio runs natively in the shell (a
// WebRTC pipeline per leg), driven over the bridge. The leg makes the offer,
// takes the far end's answer and candidates, and plays the far end on the
// system's speaker itself: there is no MediaStream and no audio element in
// the page. Nothing negotiated (SDP, candidates, credentials) is logged.
import { own } from "../../../lib/lookup";
import { logger } from "../../../lib/log";
import type { ActiveCallHooks } from "../audio/audioDevices";
import type { ProcessingPrefs } from "../audio/audioPrefs";
import { CALL_ERROR_TITLE } from "../engine/callErrors";
import { classifyMicError, micUnavailable } from "../engine/micErrors";
import type { CallError, CallLeg, IceServer, LegHandlers } from "../engine/types";
import { CALL_LEG_EVENT, type CallLegEvent, type ShellCallBridge } from "./shellBridge";

const log = logger.child({ module: "ShellCallLeg" });

export interface ShellLegOptions {
  /** The microphone the audio preferences name (null: the system's default). */
  micDevice?(): string | null | undefined;
  /** The speaker the audio preferences name (null: the system's default). */
  speakerDevice?(): string | null | undefined;
  /** The microphone processing the audio preferences switch; without it the shell keeps its own (all on). */
  processing?(): ProcessingPrefs;
  /** Whether the shell lists a device now; without it every device is taken as listed. */
  isListed?(kind: "audioinput" | "audiooutput", id: string): boolean;
  /** The page's audio manager: told while this leg's microphone is in use. */
  devices?: {
    registerActive(hooks: ActiveCallHooks): void;
    clearActive(hooks: ActiveCallHooks): void;
  };
}

export interface ShellCallLeg extends CallLeg {
  setMuted(muted: boolean): void;
  /** Keeps the far end from the shell's speaker (a leg prepared while its ring rings) or lets it play. */
  holdFarEnd(held: boolean): void;
  setInputDevice(deviceId: string | null, processing?: ProcessingPrefs): Promise<void>;
  setOutputDevice(deviceId: string | null): Promise<void>;
  /** Switches the shell's noise suppression, echo cancellation and auto gain on the call's microphone. */
  setProcessing(processing: ProcessingPrefs): Promise<void>;
}

// The shell's microphone codes as the failures the engine sorts.
const MIC_FAILURE_NAMES: Record<string, string> = {
  mic_blocked: "NotAllowedError",
  mic_busy: "NotReadableError",
  mic_unavailable: "AbortError",
};

export const CONNECTION_LOST: CallError = {
  code: "webrtc_failed",
  title: CALL_ERROR_TITLE,
  detail: "Call connection lost",
};

/** The call's audio failed in the shell's pipeline; `detail` is the shell's own words for what. */
export function mediaFailure(detail: string | undefined): CallError {
  return { code: "media_failed", title: CALL_ERROR_TITLE, detail: detail || "The call's audio failed" };
}

function named(name: string, message: string): Error {
  const error = new Error(message);
  error.name = name;
  return error;
}

/** The device an exact constraint names (the audio manager's chosen microphone), else null. */
function exactDevice(constraint: MediaTrackConstraints["deviceId"]): string | null {
  if (typeof constraint === "string") return constraint || null;
  if (constraint && typeof constraint === "object" && !Array.isArray(constraint)) {
    const exact = (constraint as ConstrainDOMStringParameters).exact;
    if (typeof exact === "string") return exact || null;
  }
  return null;
}

/** A processing constraint as a switch: true, false, or { exact | ideal }; anything else is on, as in a browser. */
function constraintFlag(constraint: MediaTrackConstraints["echoCancellation"]): boolean {
  if (typeof constraint === "boolean") return constraint;
  if (constraint && typeof constraint === "object") {
    const { exact, ideal } = constraint as ConstrainBooleanParameters;
    if (typeof exact === "boolean") return exact;
    if (typeof ideal === "boolean") return ideal;
  }
  return true;
}

/** The three processing switches of microphone constraints. */
function processingOf(constraints: MediaTrackConstraints): ProcessingPrefs {
  return {
    noiseSuppression: constraintFlag(constraints.noiseSuppression),
    echoCancellation: constraintFlag(constraints.echoCancellation),
    autoGainControl: constraintFlag(constraints.autoGainControl),
  };
}

const sameProcessing = (a: ProcessingPrefs | null, b: ProcessingPrefs) =>
  !!a && a.noiseSuppression === b.noiseSuppression && a.echoCancellation === b.echoCancellation && a.autoGainControl === b.autoGainControl;

/** Only the three switches go to the shell, whatever else the object holds. */
const switches = (p: ProcessingPrefs): ProcessingPrefs => ({
  noiseSuppression: p.noiseSuppression,
  echoCancellation: p.echoCancellation,
  autoGainControl: p.autoGainControl,
});

function micFailure(code: string, detail: string): Error {
  const error = new Error(detail);
  error.name = own(MIC_FAILURE_NAMES, code) ?? "AbortError";
  return error;
}

interface Waiter {
  resolve(value: string): void;
  reject(error: Error): void;
}

export function createShellCallLeg(
  handlers: LegHandlers,
  callId: string,
  bridge: ShellCallBridge,
  options: ShellLegOptions = {},
): ShellCallLeg {
  let legId: string | null = null;
  let opening: Promise<string> | null = null;
  let closed = false;
  let muted = false;
  let farEndHeld = false;
  // The shell has handed the far end's description to its leg: from then on
  // the leg takes candidates (it keeps them until it can use them).
  let remoteGiven = false;
  let remotePlaying = false;
  let runnerId: string | null = null;
  const early: CallLegEvent[] = [];
  const queuedCandidates: string[] = [];
  let offerWaiter: Waiter | null = null;
  let answerWaiter: Waiter | null = null;
  // What the shell's leg uses now: undefined until a microphone is on it.
  let micInUse: string | null | undefined;
  let outputInUse: string | null = null;
  // The switches the shell's leg was last given: null until the page gave any
  // (the shell's leg then has its own, all on).
  let processingInUse: ProcessingPrefs | null = null;
  const preferredProcessing = () => {
    const prefs = options.processing?.();
    return prefs ? switches(prefs) : undefined;
  };
  let hooks: ActiveCallHooks | null = null;
  const levelListeners = new Set<(level: number) => void>();
  const tellLevel = (level: number) => {
    for (const listener of levelListeners) listener(level);
  };

  const tag = () => ({ callId, runnerId, legId });

  const device = (pick?: () => string | null | undefined) => pick?.() || null;

  const onEvent = (payload: CallLegEvent) => {
    if (closed) return;
    if (legId === null) {
      early.push(payload);
      return;
    }
    if (payload.legId !== legId) return;
    handle(payload);
  };

  const handle = (payload: CallLegEvent) => {
    switch (payload.event) {
      case "offer":
        log.info({ ...tag(), length: payload.sdp.length }, "Local offer ready");
        offerWaiter?.resolve(payload.sdp);
        offerWaiter = null;
        return;
      case "offer-failed":
        offerWaiter?.reject(new Error(payload.detail));
        offerWaiter = null;
        return;
      case "answer-applied":
        answerWaiter?.resolve("");
        answerWaiter = null;
        return;
      case "answer-failed":
        answerWaiter?.reject(new Error(payload.detail));
        answerWaiter = null;
        return;
      case "ice-candidate": {
        const json = payload.candidate;
        handlers.onIceCandidate({ toJSON: () => JSON.parse(json) as unknown });
        return;
      }
      case "connection-state":
        log.info({ ...tag(), state: payload.state }, "Connection state");
        handlers.onConnectionStateChange(payload.state);
        return;
      case "remote-audio":
        if (!payload.playing && remotePlaying) handlers.onOutputStalled();
        remotePlaying = payload.playing;
        return;
      case "mic":
        if (payload.attached) announce();
        else tellLevel(0);
        return;
      case "mic-level":
        tellLevel(payload.level);
        return;
      case "error": {
        log.warn({ ...tag(), code: payload.code }, "Call leg error");
        if (MIC_FAILURE_NAMES[payload.code]) {
          const failure = micFailure(payload.code, payload.detail);
          // A microphone that fails while the offer is made fails the offer.
          if (offerWaiter) {
            offerWaiter.reject(failure);
            offerWaiter = null;
            return;
          }
          handlers.onError(classifyMicError(failure) ?? micUnavailable());
          return;
        }
        if (payload.code === "ice_failed") {
          handlers.onError({ ...CONNECTION_LOST });
          return;
        }
        // Anything else stopped the call's audio in the shell for good (its
        // speaker, decoder or encoder): the call fails, as a web leg's
        // broken connection fails it, instead of going on in silence.
        handlers.onError(mediaFailure(payload.detail));
        return;
      }
    }
  };

  const unlisten = bridge.listen<CallLegEvent>(CALL_LEG_EVENT, onEvent);

  const listed = (kind: "audioinput" | "audiooutput", id: string) => !options.isListed || options.isListed(kind, id);
  // The audio manager's way into this leg while its microphone is in use: a
  // microphone or speaker chosen during the call swaps the shell's device; a
  // chosen device the shell does not list counts as gone (the manager then
  // takes the default).
  const announce = () => {
    if (hooks || closed || !options.devices) return;
    hooks = {
      async applyInputConstraints(constraints) {
        const wanted = exactDevice(constraints.deviceId);
        if (wanted && !listed("audioinput", wanted)) throw named("OverconstrainedError", "The chosen microphone is not connected");
        const processing = processingOf(constraints);
        if (wanted === micInUse) {
          if (!sameProcessing(processingInUse, processing)) await leg.setProcessing(processing);
          return;
        }
        try {
          await leg.setInputDevice(wanted, processing);
        } catch (error) {
          if (wanted && error instanceof Error && error.message.startsWith("no microphone")) {
            throw named("OverconstrainedError", "The chosen microphone is not connected");
          }
          throw error;
        }
      },
      async setOutputDevice(speakerId) {
        const wanted = speakerId && listed("audiooutput", speakerId) ? speakerId : null;
        if (wanted === outputInUse) return;
        await leg.setOutputDevice(wanted);
      },
      getLocalStream: () => null,
      observeLevel(listener) {
        levelListeners.add(listener);
        return () => void levelListeners.delete(listener);
      },
    };
    options.devices.registerActive(hooks);
  };

  const opened = (): Promise<string> => {
    if (closed) return Promise.reject(new Error("Call leg closed"));
    if (!opening) return Promise.reject(new Error("Call leg not open"));
    return opening;
  };

  const command = async (name: string, args: Record<string, unknown> = {}) => {
    const id = await opened();
    return bridge.invoke(name, { legId: id, ...args });
  };

  const wait = (set: (waiter: Waiter) => void) => new Promise<string>((resolve, reject) => set({ resolve, reject }));

  const sendCandidate = (candidate: string) =>
    command("call_leg_add_ice_candidate", { candidate }).catch((error: unknown) =>
      log.warn({ ...tag(), err: error }, "Error adding ICE candidate"),
    );

  const leg: ShellCallLeg = {
    setRunnerId(id) {
      runnerId = id;
    },
    open(iceServers: IceServer[]) {
      if (opening || closed) return;
      // The shell builds the leg's processing with these switches, so its
      // offer finds them in place.
      const processing = preferredProcessing();
      if (processing) processingInUse = processing;
      opening = bridge.invoke<{ legId: string }>("call_leg_open", { callId, iceServers, ...(processing && { processing }) }).then((reply) => {
        if (closed) {
          void bridge.invoke("call_leg_close", { legId: reply.legId }).catch(() => undefined);
          throw new Error("Call leg closed");
        }
        legId = reply.legId;
        log.info({ ...tag(), servers: iceServers.length }, "Call leg opened");
        for (const payload of early.splice(0)) if (payload.legId === legId) handle(payload);
        if (muted) void command("call_leg_set_muted", { muted }).catch(() => undefined);
        if (farEndHeld) void command("call_leg_hold_far_end", { held: true }).catch(() => undefined);
        const speaker = device(options.speakerDevice);
        if (speaker) {
          outputInUse = speaker;
          void command("call_leg_set_output", { deviceId: speaker }).catch(() => undefined);
        }
        return reply.legId;
      });
      opening.catch((error: unknown) => {
        if (closed) return;
        log.error({ ...tag(), err: error }, "Error opening call leg");
        handlers.onError({
          code: "webrtc_init_error",
          title: "Call Error",
          detail: error instanceof Error ? error.message : "Failed to start call audio",
        });
      });
    },
    async createOffer(offerOptions?: { mic: false }) {
      const withMic = offerOptions?.mic !== false;
      const sdp = wait((waiter) => (offerWaiter = waiter));
      const mic = withMic ? device(options.micDevice) : null;
      const processing = preferredProcessing();
      try {
        await command("call_leg_create_offer", { mic: withMic, deviceId: mic, ...(processing && { processing }) });
        if (withMic) micInUse = mic;
        if (processing) processingInUse = processing;
      } catch (error) {
        offerWaiter = null;
        throw error;
      }
      return { sdp: await sdp };
    },
    async attachMic() {
      const mic = device(options.micDevice);
      const processing = preferredProcessing();
      await command("call_leg_attach_mic", { deviceId: mic, ...(processing && { processing }) });
      micInUse = mic;
      if (processing) processingInUse = processing;
    },
    async setRemoteDescription(sdp: string, type: RTCSdpType = "answer") {
      log.info({ ...tag(), type, length: sdp.length }, "Applying remote description");
      const applied = wait((waiter) => (answerWaiter = waiter));
      try {
        await command("call_leg_set_remote_description", { sdp, type });
      } catch (error) {
        answerWaiter = null;
        throw error;
      }
      // The candidates need not wait for the answer to be applied.
      remoteGiven = true;
      for (const candidate of queuedCandidates.splice(0)) void sendCandidate(candidate);
      try {
        await applied;
      } catch (error) {
        // A refused answer leaves the leg without a remote description.
        remoteGiven = false;
        throw error;
      }
    },
    async addIceCandidate(candidate: string) {
      // The shell takes candidates once it has the far end's description.
      if (!remoteGiven) {
        queuedCandidates.push(candidate);
        return;
      }
      await sendCandidate(candidate);
    },
    getLocalStream: () => null,
    replaceLocalAudio: () => Promise.reject(new Error("The shell's call leg swaps its microphone by device")),
    setMuted(next: boolean) {
      muted = next;
      if (legId)
        void command("call_leg_set_muted", { muted: next }).catch((error: unknown) => log.warn({ ...tag(), err: error }, "Error muting"));
    },
    holdFarEnd(held: boolean) {
      if (held === farEndHeld) return;
      farEndHeld = held;
      if (legId)
        void command("call_leg_hold_far_end", { held }).catch((error: unknown) => log.warn({ ...tag(), err: error }, "Error holding the far end"));
    },
    async setInputDevice(deviceId: string | null, processing?: ProcessingPrefs) {
      // Mute stays on the leg: the shell keeps it across the swap, and the
      // processing switches too unless new ones come with it.
      const given = processing ? switches(processing) : undefined;
      await command("call_leg_attach_mic", { deviceId, ...(given && { processing: given }) });
      micInUse = deviceId;
      if (given) processingInUse = given;
      log.info({ ...tag(), device: deviceId ? "chosen" : "default" }, "Microphone swapped");
    },
    async setProcessing(processing: ProcessingPrefs) {
      const given = switches(processing);
      await command("call_leg_set_processing", { processing: given });
      processingInUse = given;
      log.info({ ...tag(), ...given }, "Microphone processing switched");
    },
    async setOutputDevice(deviceId: string | null) {
      await command("call_leg_set_output", { deviceId });
      outputInUse = deviceId;
    },
    close() {
      if (closed) return;
      closed = true;
      unlisten();
      offerWaiter?.reject(new Error("Call leg closed"));
      answerWaiter?.reject(new Error("Call leg closed"));
      offerWaiter = answerWaiter = null;
      if (legId) void bridge.invoke("call_leg_close", { legId }).catch(() => undefined);
      if (hooks) options.devices?.clearActive(hooks);
      hooks = null;
      levelListeners.clear();
      log.info(tag(), "Call leg closed");
    },
  };
  return leg;
}
