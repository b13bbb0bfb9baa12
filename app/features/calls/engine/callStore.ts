// The engine's observable call snapshot, plus the connection record the
// engine keeps to itself. Listeners hear of an update only when one of the
// fields it names now holds a different value.
import type { CallSocket } from "./callSocket";
import type { CallLeg, CallSnapshot, LegSetup, OwnLine, RemoteParty } from "./types";
import type { RealtimeMessage } from "../../../lib/realtime";

export const INITIAL_SNAPSHOT: CallSnapshot = {
  callState: "idle",
  error: null,
  localStream: null,
  remoteStream: null,
  isSpeakerOn: false,
  isMuted: false,
  wasTransferred: false,
  endCause: null,
  callLogId: null,
  callDuration: "00:00",
  inboundRings: [],
  callKind: "pstn",
  awaitingMic: false,
};

export interface CallSetup {
  kind: "place" | "answer";
  cancelled: boolean;
}

export type MessageListener = (message: RealtimeMessage) => void;

export interface CallConn {
  callId: string;
  runnerId: string | null;
  to: RemoteParty | undefined;
  from: OwnLine | undefined;
  setup: CallSetup | null;
  over: boolean;
  incomingRingId: string | null;
  ringAcquired: boolean;
  answered: { tappedAt: number; legSetup: LegSetup; prepared: boolean } | null;
  wsManager: CallSocket | null;
  listeners: Set<MessageListener>;
  leg: CallLeg | null;
  callUiId: string | null;
  durationTimerId: unknown;
}

export type StoreListener = (snapshot: CallSnapshot) => void;

export class CallStore {
  private snapshot: CallSnapshot = INITIAL_SNAPSHOT;
  private readonly listeners = new Set<StoreListener>();
  readonly conn: CallConn;

  constructor(callId: string) {
    this.conn = {
      callId,
      runnerId: null,
      to: undefined,
      from: undefined,
      setup: null,
      over: true,
      incomingRingId: null,
      ringAcquired: false,
      answered: null,
      wsManager: null,
      listeners: new Set(),
      leg: null,
      callUiId: null,
      durationTimerId: null,
    };
  }

  get(): CallSnapshot {
    return this.snapshot;
  }

  /** Applies the named fields; listeners run only when one of them changed. */
  update(fields: Partial<CallSnapshot>): void {
    const current = this.snapshot;
    const changed = (Object.keys(fields) as Array<keyof CallSnapshot>).some((key) => !Object.is(current[key], fields[key]));
    if (!changed) return;
    this.snapshot = { ...current, ...fields };
    for (const listener of [...this.listeners]) listener(this.snapshot);
  }

  subscribe(listener: StoreListener): () => void {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  }
}

export function isActive(state: CallSnapshot["callState"]): boolean {
  return state === "connecting" || state === "ringing" || state === "connected";
}

export function isOver(state: CallSnapshot["callState"]): boolean {
  return state === "ended" || state === "error";
}
