// A call's status as the panel's "Handled by" line reads it. The first
// matching rule wins; the quiet outcomes never count as missed.
export type CallStatusKind = "voicemail" | "hung-up" | "not-connected" | "missed" | "no-answer" | "ai" | "answered";

export interface CallStatus {
  kind: CallStatusKind;
  /** A missed call turned away at the team's call limit. */
  atCallLimit?: boolean;
  /** The handling user's full name of an answered call, when there is one. */
  person?: string | null;
}

export const HUNG_UP_OUTCOMES = ["abandoned_menu", "abandoned_queue"] as const;
export const NOT_CONNECTED_OUTCOMES = ["no_one_reachable", "out_of_hours", "ended_by_flow"] as const;

export interface StatusFacts {
  isVoicemail: boolean;
  outcome: string | null;
  missed: boolean;
  direction: "incoming" | "outgoing";
  isAiHandled: boolean;
  /** The handling user's full name as the call recorded it. */
  callUserName: string | null;
}

const isOneOf = (value: string | null, list: readonly string[]) => value !== null && list.includes(value);

export function classifyCall(call: StatusFacts): CallStatus {
  if (call.isVoicemail) return { kind: "voicemail" };
  if (isOneOf(call.outcome, HUNG_UP_OUTCOMES)) return { kind: "hung-up" };
  if (isOneOf(call.outcome, NOT_CONNECTED_OUTCOMES)) return { kind: "not-connected" };
  if (call.missed && call.direction === "incoming") return { kind: "missed", atCallLimit: call.outcome === "call_limit" };
  if (call.missed) return { kind: "no-answer" };
  if (call.isAiHandled || call.outcome === "answered_by_ai") return { kind: "ai" };
  const person = call.callUserName?.trim() || null;
  return { kind: "answered", person };
}
