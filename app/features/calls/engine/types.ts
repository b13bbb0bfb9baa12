// What the calling engine is made of and what it needs from its platform.
import type { InboundRing } from "../../../lib/shell/inbound-ring";

export type { InboundRing };

export type CallState = "idle" | "connecting" | "ringing" | "connected" | "ended" | "error";
export type CallKind = "pstn" | "whatsapp" | "internal" | "receptionist_preview";
export type EndCause = "line_in_use" | "busy" | "declined" | "unavailable" | "invalid_number";
export type LegSetup = InboundRing["legSetup"];

export interface CallError {
  code: string;
  title: string;
  detail: string;
}

export interface CallSnapshot {
  callState: CallState;
  error: CallError | null;
  localStream: MediaStream | null;
  remoteStream: MediaStream | null;
  isSpeakerOn: boolean;
  isMuted: boolean;
  wasTransferred: boolean;
  endCause: EndCause | null;
  callLogId: string | null;
  callDuration: string;
  inboundRings: InboundRing[];
  callKind: CallKind;
  awaitingMic: boolean;
}

export interface RemoteParty {
  e164Number: string;
  displayName?: string;
  userId?: string;
}

export interface OwnLine {
  e164Number: string;
}

export interface IceServer {
  urls: string | string[];
  username?: string;
  credential?: string;
}

/** What a media leg tells whoever drives it. */
export interface LegHandlers {
  onIceCandidate(candidate: RTCIceCandidate | { toJSON(): unknown }): void;
  onRemoteStream(stream: MediaStream): void;
  onConnectionStateChange(state: string): void;
  onOutputStalled(): void;
  onError(error: CallError): void;
  /** Another microphone stream went onto the sender mid-call (a device or processing change, a re-take). */
  onLocalStreamReplaced?(stream: MediaStream): void;
}

export interface CallLeg {
  setRunnerId(id: string | null): void;
  open(iceServers: IceServer[]): void;
  createOffer(options?: { mic: false }): Promise<{ sdp: string }>;
  attachMic(): Promise<void>;
  setRemoteDescription(sdp: string, type?: RTCSdpType): Promise<void>;
  addIceCandidate(candidate: string): Promise<void>;
  getLocalStream(): MediaStream | null;
  replaceLocalAudio(stream: MediaStream): Promise<void>;
  /**
   * Mutes the microphone on the sender, for legs whose microphone is no
   * stream of the page's (the shell's native leg). The mute holds across
   * microphone swaps.
   */
  setMuted?(muted: boolean): void;
  /** Puts another microphone on the sender without renegotiating (null: the system's default). */
  setInputDevice?(deviceId: string | null): Promise<void>;
  /** Plays the far end on another speaker (null: the system's default). */
  setOutputDevice?(deviceId: string | null): Promise<void>;
  /**
   * Keeps the far end from the speaker (true) or lets it play, for legs that
   * play the far end themselves (the shell's native leg) instead of handing
   * the page a stream. The far end plays unless held.
   */
  holdFarEnd?(held: boolean): void;
  close(): void;
}

export type MicPermission = "granted" | "denied" | "prompt" | "unknown";

export interface CallPlatform {
  createCallLeg(handlers: LegHandlers, callId: string): CallLeg;
  audio: {
    start(): void;
    stop(): void;
    setSpeaker(on: boolean): void;
    restartOutput(): void;
    observeSpeaker?: (callback: (on: boolean) => void) => void;
  };
  callUi: {
    startCall(number: string, name: string): string | null;
    reportConnected(handle: string, incoming: boolean): void;
    endCall(handle: string): void;
  };
  mic: {
    permission(): Promise<MicPermission>;
    request(): Promise<CallError | null | undefined>;
  };
  notifyRateLimited(retryAfterMs: number): void;
  /**
   * Whether this window can carry call audio at all; when it cannot, the
   * engine prepares and acquires nothing and explains why.
   */
  canCall?: () => boolean;
}

export type TokenGetter = () => string | null | undefined;
