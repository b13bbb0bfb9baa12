// When the call tones sound.
import type { CallKind, CallState } from "../engine/types";

/**
 * Ringback is local only for calls the backend does not ring back itself:
 * not an answered ring, not a phone or WhatsApp call, while it rings or connects.
 */
export function ringbackWanted(call: { answered: boolean; callKind: CallKind; callState: CallState }): boolean {
  if (call.answered) return false;
  if (call.callKind === "pstn" || call.callKind === "whatsapp") return false;
  return call.callState === "ringing" || call.callState === "connecting";
}

export type EndToneAction = "stop" | "busy" | "hangup" | null;

/** What a change of the call's state does to the end tones. */
export function endToneFor(previous: CallState, next: CallState, endCause: string | null): EndToneAction {
  if (next === "connecting" || next === "ringing" || next === "connected") return "stop";
  if (next !== "ended" || previous === "ended") return null;
  if (endCause) return "busy";
  return previous === "connected" ? "hangup" : null;
}
