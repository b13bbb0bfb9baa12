// What became of a call, read from its stored columns, and the database
// conditions that pick exactly the calls of one status.
import { Q } from "@nozbe/watermelondb";

export const CALL_STATUSES = ["answered", "ai", "voicemail", "missed", "no_answer", "hung_up", "not_connected"] as const;
export type CallStatusKind = (typeof CALL_STATUSES)[number];

export const HUNG_UP_OUTCOMES = ["abandoned_menu", "abandoned_queue"] as const;
export const NOT_CONNECTED_OUTCOMES = ["no_one_reachable", "out_of_hours", "ended_by_flow"] as const;
/** Outcomes that decide the status before `missed` or the AI are looked at. */
export const QUIET_OUTCOMES: readonly string[] = [...HUNG_UP_OUTCOMES, ...NOT_CONNECTED_OUTCOMES];

export interface ClassifyInput {
  isVoicemail: boolean;
  outcome: string | null;
  missed: boolean;
  direction: string;
  isAiHandled: boolean;
  /** Seconds the call lasted; null or not a number counts as 0. */
  duration: number | null | undefined;
  /** When a call still going on was answered (ms); 0 or less once it ended or before an answer. */
  liveSince: number | null | undefined;
  /** The full name of the user who took the call, if any. */
  handlerName?: string | null;
}

export interface CallClassification {
  kind: CallStatusKind;
  /** Missed because the account was at its call limit. */
  atCallLimit?: boolean;
  /** For answered calls: the handler's full name trimmed, when there is one. */
  person?: string;
}

const isIn = (list: readonly string[], value: string | null) => value !== null && list.includes(value);

/** Calls shorter than this that are not going on were never picked up. */
const ANSWERED_MIN_SECONDS = 1;

/**
 * An outgoing call that is not going on and lasted under a second: nobody
 * picked up, even when the record does not say missed.
 */
function isUnansweredOutgoing(call: ClassifyInput): boolean {
  if (call.direction !== "outgoing" || (call.liveSince ?? 0) > 0) return false;
  const seconds = typeof call.duration === "number" && Number.isFinite(call.duration) ? call.duration : 0;
  return seconds < ANSWERED_MIN_SECONDS;
}

/**
 * The first matching line wins: voicemail, hung up, not connected, missed,
 * no answer (an outgoing call missed, or ended under a second), AI, answered.
 */
export function classifyCall(call: ClassifyInput): CallClassification {
  if (call.isVoicemail) return { kind: "voicemail" };
  if (isIn(HUNG_UP_OUTCOMES, call.outcome)) return { kind: "hung_up" };
  if (isIn(NOT_CONNECTED_OUTCOMES, call.outcome)) return { kind: "not_connected" };
  if (call.missed && call.direction === "incoming") return call.outcome === "call_limit" ? { kind: "missed", atCallLimit: true } : { kind: "missed" };
  if (call.missed || isUnansweredOutgoing(call)) return { kind: "no_answer" };
  if (call.isAiHandled || call.outcome === "answered_by_ai") return { kind: "ai" };
  const person = call.handlerName?.trim();
  return person ? { kind: "answered", person } : { kind: "answered" };
}

export const STATUS_LABELS: Record<CallStatusKind, string> = {
  answered: "Answered",
  ai: "Answered by AI",
  voicemail: "Voicemail",
  missed: "Missed",
  no_answer: "No answer",
  hung_up: "Hung up",
  not_connected: "Not connected",
};

/** The label a row shows for its status. */
export function statusLabel(status: CallClassification): string {
  if (status.kind === "missed" && status.atCallLimit) return "Missed · call limit reached";
  if (status.kind === "answered") return status.person ? `Answered by ${status.person.split(/\s+/)[0]}` : "Answered";
  return STATUS_LABELS[status.kind];
}

export function isCallStatus(value: string): value is CallStatusKind {
  return (CALL_STATUSES as readonly string[]).includes(value);
}

// Booleans are compared with "not true" so a row stored without the column still counts as false.
const notVoicemail = () => Q.where("is_voicemail", Q.notEq(true));
const notQuiet = () => Q.or(Q.where("outcome", null), Q.where("outcome", Q.notIn([...QUIET_OUTCOMES])));
// The database side of `isUnansweredOutgoing`; a stored duration may be null.
const unansweredOutgoing = () =>
  Q.and(
    Q.where("direction", "outgoing"),
    Q.or(Q.where("live_since", null), Q.where("live_since", Q.lte(0))),
    Q.or(Q.where("duration", null), Q.where("duration", Q.lt(ANSWERED_MIN_SECONDS))),
  );
const picked = () => Q.or(Q.where("direction", Q.notEq("outgoing")), Q.where("live_since", Q.gt(0)), Q.where("duration", Q.gte(ANSWERED_MIN_SECONDS)));

/** Conditions (all required) selecting exactly the calls that classify as this status. */
export function statusConditions(status: CallStatusKind): Q.Where[] {
  switch (status) {
    case "voicemail":
      return [Q.where("is_voicemail", true)];
    case "hung_up":
      return [notVoicemail(), Q.where("outcome", Q.oneOf([...HUNG_UP_OUTCOMES]))];
    case "not_connected":
      return [notVoicemail(), Q.where("outcome", Q.oneOf([...NOT_CONNECTED_OUTCOMES]))];
    case "missed":
      return [notVoicemail(), notQuiet(), Q.where("missed", true), Q.where("direction", "incoming")];
    case "no_answer":
      return [notVoicemail(), notQuiet(), Q.or(Q.and(Q.where("missed", true), Q.where("direction", "outgoing")), unansweredOutgoing())];
    case "ai":
      return [notVoicemail(), notQuiet(), Q.where("missed", Q.notEq(true)), picked(), Q.or(Q.where("is_ai_handled", true), Q.where("outcome", "answered_by_ai"))];
    case "answered":
      return [
        notVoicemail(),
        notQuiet(),
        Q.where("missed", Q.notEq(true)),
        picked(),
        Q.where("is_ai_handled", Q.notEq(true)),
        Q.or(Q.where("outcome", null), Q.where("outcome", Q.notEq("answered_by_ai"))),
      ];
  }
}

/** One condition: the conditions of a status joined together. */
export function statusCondition(status: CallStatusKind): Q.Where {
  const list = statusConditions(status);
  return list.length === 1 ? list[0]! : Q.and(...list);
}

/** Any status but this one. */
export function otherStatusesCondition(status: CallStatusKind): Q.Where {
  return Q.or(...CALL_STATUSES.filter((s) => s !== status).map(statusCondition));
}
