// A transfer of the call to a teammate: its status and why it failed.
import { own } from "../../../lib/lookup";
import type { RealtimeMessage } from "../../../lib/realtime";
import { refusalErrors } from "./callWs";

export type TransferStatus = "idle" | "pending" | "succeeded" | "failed";

export interface TransferState {
  status: TransferStatus;
  lastFailureReason: string | null;
}

export const IDLE_TRANSFER: TransferState = { status: "idle", lastFailureReason: null };

export type TransferLog = "refused" | "failed" | null;

/** The transfer's next state on a message, with what to log; null when the message is not about it. */
export function transferReducer(message: RealtimeMessage): { state: TransferState; log: TransferLog } | null {
  const m = message as Record<string, unknown>;
  switch (message.type) {
    case "initiate_transfer":
      return refusalErrors(message) ? { state: { status: "failed", lastFailureReason: "refused" }, log: "refused" } : null;
    case "transfer_started":
      return { state: { status: "pending", lastFailureReason: null }, log: null };
    case "transfer_succeeded":
      return { state: { status: "succeeded", lastFailureReason: null }, log: null };
    case "transfer_failed":
      return { state: { status: "failed", lastFailureReason: typeof m.reason === "string" ? m.reason : null }, log: "failed" };
    default:
      return null;
  }
}

const FAILURE_TEXTS: Record<string, string> = {
  no_dialable_number: "No way to reach this user.",
  dial_failed: "Dial failed. Try again.",
  target_no_answer: "Didn't answer.",
  target_declined: "Declined.",
  bridge_failed: "Connection failed.",
  lookup_failed: "Something went wrong.",
  cancelled: "Cancelled.",
  refused: "This call can't be transferred right now.",
};

export function transferFailureText(reason: string | null): string | null {
  return reason ? (own(FAILURE_TEXTS, reason) ?? null) : null;
}

/** What the transfer panel shows under its list: nothing for a cancelled transfer, which the user asked for. */
export function panelFailureText(state: TransferState): string | null {
  if (state.status !== "failed" || state.lastFailureReason === "cancelled") return null;
  return transferFailureText(state.lastFailureReason) ?? FAILURE_TEXTS.lookup_failed!;
}
