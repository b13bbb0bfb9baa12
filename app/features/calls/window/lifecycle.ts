// The window's own life around a call: it opens when rings start and closes
// again when they end without a call (if a ring opened it), and it closes
// 1500 ms after a call is over.
import { useEffect, useRef } from "react";
import type { CallSnapshot } from "../engine/types";
import type { CallWindowStore } from "./windowStore";

export const AUTO_CLOSE_MS = 1500;

export interface AutoCloseInputs {
  phase: "dialpad" | "inCall";
  dialPending: boolean;
  blocked: boolean;
  notesOpen: boolean;
  snapshot: Pick<CallSnapshot, "callState" | "localStream" | "remoteStream" | "awaitingMic">;
}

/**
 * Whether the window may close by itself. An error only counts once the
 * engine has torn the call down: the window must not hide a call whose
 * microphone or remote audio still runs.
 */
export function autoCloseDue({ phase, dialPending, blocked, notesOpen, snapshot }: AutoCloseInputs): boolean {
  if (phase === "dialpad" || dialPending || blocked || notesOpen) return false;
  if (snapshot.callState === "ended") return true;
  if (snapshot.callState !== "error") return false;
  return snapshot.localStream === null && snapshot.remoteStream === null && !snapshot.awaitingMic;
}

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(id: unknown): void;
}

const browserTimers: Timers = {
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (id) => globalThis.clearTimeout(id as ReturnType<typeof setTimeout>),
};

/** Closes the window 1500 ms after the conditions hold; any change restarts or cancels the wait. */
export function useAutoClose(inputs: AutoCloseInputs, close: () => void, timers: Timers = browserTimers): void {
  const due = autoCloseDue(inputs);
  const closeRef = useRef(close);
  closeRef.current = close;
  const { phase, dialPending, blocked, notesOpen } = inputs;
  const { callState, localStream, remoteStream, awaitingMic } = inputs.snapshot;
  useEffect(() => {
    if (!due) return;
    const id = timers.setTimeout(() => closeRef.current(), AUTO_CLOSE_MS);
    return () => timers.clearTimeout(id);
  }, [due, phase, dialPending, blocked, notesOpen, callState, localStream, remoteStream, awaitingMic, timers]);
}

/**
 * Opens the window when rings start being on offer with no call under way,
 * and closes it again when they end without a call, if a ring opened it.
 */
export function useOpenOnRing(store: CallWindowStore, ringing: boolean, callActive: boolean): void {
  const was = useRef(false);
  useEffect(() => {
    const started = ringing && !was.current;
    const ended = !ringing && was.current;
    was.current = ringing;
    const state = store.getState();
    if (started && !callActive && !state.open) state.openWindow({ byRing: true });
    else if (ended && !callActive && state.open && state.openedByRing) state.close();
  }, [store, ringing, callActive]);
}
