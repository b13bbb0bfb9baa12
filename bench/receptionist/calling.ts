// The calls area as the preview panel sees it in this benchmark: everything
// real (devices, the voice pipeline, the microphone) except the call engine,
// which is a stand-in the page drives: its socket is a set of listeners and
// what the panel sends is counted.
import { useSyncExternalStore } from "react";

export * from "../../app/features/calls";

type Message = { type: string } & Record<string, unknown>;

interface CallView {
  callState: "idle" | "connected";
  awaitingMic: boolean;
  isActive: boolean;
  callDuration: string;
  error: null;
}

const listeners = new Set<(m: Message) => void>();
const watchers = new Set<() => void>();
let view: CallView = { callState: "idle", awaitingMic: false, isActive: false, callDuration: "00:00", error: null };
let seconds = 0;
let ticker: ReturnType<typeof setInterval> | null = null;

const setView = (patch: Partial<CallView>) => {
  view = { ...view, ...patch };
  watchers.forEach((w) => w());
};

const mmss = (s: number) => `${String(Math.floor(s / 60)).padStart(2, "0")}:${String(s % 60).padStart(2, "0")}`;

/** What the panel sent over the socket, by message type. */
export const sent = { frames: 0, frameBytes: new Set<number>(), other: 0 };

/** A message from the service, to every subscriber. */
export const receive = (m: Message) => listeners.forEach((l) => l(m));

const controller = {
  ws: {
    subscribe: (l: (m: Message) => void) => (listeners.add(l), () => void listeners.delete(l)),
    sendVolatile: (m: Message) => {
      if (m.type === "receptionist_preview_audio" && typeof m.audio === "string") {
        sent.frames++;
        sent.frameBytes.add(Math.floor((m.audio.length * 3) / 4) - (m.audio.endsWith("==") ? 2 : m.audio.endsWith("=") ? 1 : 0));
      } else sent.other++;
      return true;
    },
  },
  /** The call connects at once; its duration ticks each second like the engine's. */
  startReceptionistPreview: async () => {
    seconds = 0;
    setView({ callState: "connected", isActive: true, callDuration: "00:00" });
    ticker ??= setInterval(() => setView({ callDuration: mmss(++seconds) }), 1000);
  },
  endCall: () => {
    if (ticker) clearInterval(ticker);
    ticker = null;
    setView({ callState: "idle", isActive: false });
  },
  clearError: () => undefined,
};

const calling = { client: { controller } };

export function useHomeCalling() {
  return calling as never;
}

export function useCall(_client: unknown) {
  return useSyncExternalStore(
    (w) => (watchers.add(w), () => void watchers.delete(w)),
    () => view,
    () => view,
  );
}
