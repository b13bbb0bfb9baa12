// The call error records the engine raises, and which of them block a call
// with an explanation instead of a bare "Error".
import { MIC_CODES } from "./micErrors";
import type { CallError } from "./types";

export const CALL_ERROR_TITLE = "Call Error";

export class CallRejectedError extends Error {
  override readonly name = "CallRejectedError";
  constructor(
    message: string,
    readonly reason: string,
    readonly code: string,
  ) {
    super(message);
  }
}

const REFUSAL_TITLES: Record<string, string> = {
  policy: "Call not allowed",
  insufficient_funds: "Not enough balance",
  unverified_limit: "Verify your account to keep calling",
  receptionist_preview: "Preview unavailable",
};

// A window without WebRTC (the Linux shell's web view) cannot carry a call.
export const CALLS_UNSUPPORTED: CallError = {
  code: "calls_unsupported",
  title: "Calls can't start here",
  detail: "This window can't carry call audio. Open Quillmere in a browser to make and take calls.",
};

export function refusalRecord(code: string, reason: string): CallError {
  return { code, title: Object.hasOwn(REFUSAL_TITLES, code) ? REFUSAL_TITLES[code]! : "Call not allowed", detail: reason };
}

export function failureRecord(code: string, failure: unknown, fallback: string): CallError {
  const message = failure instanceof Error ? failure.message : typeof failure === "string" ? failure : "";
  return { code, title: CALL_ERROR_TITLE, detail: message || fallback };
}

export function isBlockingError(error: CallError | null | undefined): boolean {
  if (!error) return false;
  return Object.hasOwn(REFUSAL_TITLES, error.code) || MIC_CODES.has(error.code) || error.code === CALLS_UNSUPPORTED.code;
}

interface ServiceErrorEntry {
  code?: unknown;
  title?: unknown;
  detail?: unknown;
}

/** The record of a backend "error" message or of a message carrying only `errors`. */
export function backendErrorRecord(message: { errors?: unknown; message?: unknown }): CallError {
  const first = (Array.isArray(message.errors) ? message.errors[0] : undefined) as ServiceErrorEntry | undefined;
  const code = typeof first?.code === "string" && first.code ? first.code : "server_error";
  const detail =
    typeof first?.detail === "string" && first.detail
      ? first.detail
      : typeof message.message === "string"
        ? message.message
        : "";
  return { code, title: CALL_ERROR_TITLE, detail };
}
