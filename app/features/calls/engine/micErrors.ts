// Failures from opening the microphone, sorted into the engine's
// microphone codes. A failure that matches none is left unclassified.
import { own } from "../../../lib/lookup";
import type { CallError } from "./types";

const ALIASES: Record<string, string> = {
  PermissionDeniedError: "NotAllowedError",
  PermissionDismissedError: "NotAllowedError",
  SecurityError: "NotAllowedError",
  DevicesNotFoundError: "NotFoundError",
  TrackStartError: "NotReadableError",
  ConstraintNotSatisfiedError: "OverconstrainedError",
};

const RECORDS: Record<string, CallError> = {
  NotAllowedError: { code: "mic_blocked", title: "Microphone blocked", detail: "Allow microphone access, then try the call again." },
  NotFoundError: { code: "mic_missing", title: "No microphone", detail: "No microphone was found. Connect one and try again." },
  NotReadableError: {
    code: "mic_busy",
    title: "Microphone in use",
    detail: "Another app is using the microphone. Close it and try again.",
  },
  OverconstrainedError: {
    code: "mic_unavailable",
    title: "Microphone unavailable",
    detail: "The chosen microphone is not available. Pick another one.",
  },
  AbortError: {
    code: "mic_unavailable",
    title: "Microphone unavailable",
    detail: "The microphone could not be started. Check it is allowed and not in use, then try again.",
  },
};

export const MIC_LOST: CallError = {
  code: "mic_lost",
  title: "Microphone lost",
  detail: "The microphone stopped working. Check it is connected and try again.",
};

export const MIC_CODES: ReadonlySet<string> = new Set(["mic_blocked", "mic_missing", "mic_busy", "mic_unavailable", "mic_lost"]);

function lookup(value: unknown): CallError | null {
  if (typeof value !== "string" || value === "") return null;
  const name = own(ALIASES, value) ?? value;
  const record = own(RECORDS, name);
  return record ? { ...record } : null;
}

/** The microphone error a failure stands for, or null when it is none of them. */
export function classifyMicError(failure: unknown): CallError | null {
  if (failure === null || typeof failure !== "object") return lookup(failure);
  const { name, message } = failure as { name?: unknown; message?: unknown };
  return lookup(name) ?? lookup(message);
}

/**
 * What a failure that matches no known one stands for: the microphone could
 * not be started. Calling it "blocked" would send the user to a permission
 * they already granted.
 */
export function micUnavailable(): CallError {
  return { ...RECORDS.AbortError! };
}
