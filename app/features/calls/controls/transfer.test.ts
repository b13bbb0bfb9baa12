import { describe, expect, it } from "vitest";
import type { RealtimeMessage } from "../../../lib/realtime";
import { panelFailureText, transferFailureText, transferReducer, type TransferState } from "./transfer";

const msg = (m: Record<string, unknown> & { type: string }) => m as RealtimeMessage;

describe("a transfer", () => {
  it.each<[Record<string, unknown> & { type: string }, TransferState | null]>([
    [{ type: "transfer_started" }, { status: "pending", lastFailureReason: null }],
    [{ type: "transfer_succeeded" }, { status: "succeeded", lastFailureReason: null }],
    [{ type: "transfer_failed", reason: "target_declined" }, { status: "failed", lastFailureReason: "target_declined" }],
    [{ type: "initiate_transfer", errors: [{ code: "409" }] }, { status: "failed", lastFailureReason: "refused" }],
    [{ type: "initiate_transfer", errors: [] }, null],
    [{ type: "hold_started" }, null],
  ])("%j → %j", (message, state) => {
    expect(transferReducer(msg(message))?.state ?? null).toEqual(state);
  });

  it.each([
    ["no_dialable_number", "No way to reach this user."],
    ["dial_failed", "Dial failed. Try again."],
    ["target_no_answer", "Didn't answer."],
    ["target_declined", "Declined."],
    ["bridge_failed", "Connection failed."],
    ["lookup_failed", "Something went wrong."],
    ["cancelled", "Cancelled."],
    ["refused", "This call can't be transferred right now."],
  ])("reason %s reads %s", (reason, text) => {
    expect(transferFailureText(reason)).toBe(text);
  });

  it.each<[TransferState, string | null]>([
    [{ status: "failed", lastFailureReason: "target_declined" }, "Declined."],
    [{ status: "failed", lastFailureReason: "cancelled" }, null],
    [{ status: "failed", lastFailureReason: "something_new" }, "Something went wrong."],
    [{ status: "pending", lastFailureReason: null }, null],
    [{ status: "idle", lastFailureReason: null }, null],
  ])("the panel shows %j as %s", (state, text) => {
    expect(panelFailureText(state)).toBe(text);
  });
});
