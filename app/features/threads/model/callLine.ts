// The words of a call bubble.
import { classifyCall, statusLabel } from "../../../lib/calls";
import type { CallEntry } from "./entries";

export type CallGlyph = "voicemail" | "missed" | "incoming" | "outgoing";

/** "0s", "45s", "2m", "2m 5s", "1h", "1h 3m". */
export function durationText(totalSeconds: number): string {
  const s = Math.floor(Number.isFinite(totalSeconds) ? totalSeconds : 0);
  if (s < 1) return "0s";
  const hours = Math.floor(s / 3600);
  const minutes = Math.floor((s % 3600) / 60);
  const seconds = s % 60;
  if (hours > 0) return minutes > 0 ? `${hours}h ${minutes}m` : `${hours}h`;
  if (minutes > 0) return seconds > 0 ? `${minutes}m ${seconds}s` : `${minutes}m`;
  return `${seconds}s`;
}

export function callGlyph(call: Pick<CallEntry, "isVoicemail" | "missed" | "direction">): CallGlyph {
  if (call.isVoicemail) return "voicemail";
  if (call.missed) return "missed";
  return call.direction;
}

export function callTitle(call: Pick<CallEntry, "isAiHandled" | "isVoicemail">): string {
  if (call.isAiHandled) return "AI Call";
  return call.isVoicemail ? "Voicemail" : "Call";
}

type LineFields = "isVoicemail" | "missed" | "direction" | "duration" | "liveSince" | "outcome" | "isAiHandled";

/**
 * The line under the title; a live call counts the seconds since its answer
 * on `serverNowMs`. It names the call's status as the calls list and the
 * search do, and shows the duration of a call that was picked up.
 */
export function callLine(call: Pick<CallEntry, LineFields>, serverNowMs: number | null = null): string {
  if (call.liveSince > 0 && !call.isVoicemail) {
    const now = serverNowMs ?? Date.now();
    return durationText(Math.max(0, (now - call.liveSince) / 1000));
  }
  const status = classifyCall(call);
  switch (status.kind) {
    case "voicemail":
    case "ai":
    case "answered":
      return durationText(call.duration);
    case "missed":
      return "Missed";
    default:
      return statusLabel(status);
  }
}

/** A call shows the recording player when it has a recording URL and lasted. */
export function hasRecording(call: Pick<CallEntry, "recordingUrl" | "duration">): boolean {
  return call.recordingUrl !== null && call.duration > 0;
}
