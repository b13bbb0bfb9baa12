// What a call came to, in the words of the reports.
import { classifyCall } from "../calls";

export type Outcome = "teammate" | "ai" | "voicemail" | "hung_up" | "missed";

/** The columns the reports read of a stored call (raw rows, snake_case). */
export interface RawCall {
  direction: string;
  created_at: number;
  duration?: number | null;
  missed?: boolean | null;
  outcome?: string | null;
  is_voicemail?: boolean | null;
  is_ai_handled?: boolean | null;
  live_since?: number | null;
  phone_e164?: string | null;
  phone_number_id?: string | null;
  kind?: string | null;
  call_user_id?: string | null;
}

export function outcomeOf(call: RawCall): Outcome {
  const { kind } = classifyCall({
    isVoicemail: call.is_voicemail === true,
    outcome: call.outcome ?? null,
    missed: call.missed === true,
    direction: call.direction,
    isAiHandled: call.is_ai_handled === true,
    duration: call.duration,
    liveSince: call.live_since,
  });
  switch (kind) {
    case "voicemail":
      return "voicemail";
    case "hung_up":
    case "not_connected":
      return "hung_up";
    case "missed":
    case "no_answer":
      return "missed";
    case "ai":
      return "ai";
    case "answered":
      return "teammate";
  }
}

export const isAnswered = (o: Outcome) => o === "teammate" || o === "ai";
export const talkSeconds = (call: RawCall, o: Outcome) => (isAnswered(o) ? Math.max(0, call.duration ?? 0) : 0);
/** Not a teammate call, and with a caller number. */
export const isExternal = (call: RawCall) => call.kind !== "internal" && typeof call.phone_e164 === "string" && call.phone_e164 !== "";
