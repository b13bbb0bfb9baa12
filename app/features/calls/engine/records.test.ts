import { describe, expect, it, vi } from "vitest";
import { isBlockingError } from "./callErrors";
import { CallStore } from "./callStore";
import { formatDuration } from "./duration";
import { classifyMicError } from "./micErrors";
import { callStateDisplay } from "./useCall";
import { elapsedSeconds } from "./useElapsedSeconds";

describe("microphone failures", () => {
  it.each([
    [{ name: "NotAllowedError" }, "mic_blocked"],
    [{ name: "Whatever", message: "NotAllowedError" }, "mic_blocked"],
    [{ name: "PermissionDismissedError" }, "mic_blocked"],
    [{ name: "SecurityError" }, "mic_blocked"],
    [{ name: "DevicesNotFoundError" }, "mic_missing"],
    [{ name: "TrackStartError" }, "mic_busy"],
    [{ name: "ConstraintNotSatisfiedError" }, "mic_unavailable"],
    [{ name: "AbortError" }, "mic_unavailable"],
    [{ name: "TypeError", message: "boom" }, null],
    [{ name: "constructor" }, null],
    [null, null],
  ])("%j is %s", (failure, code) => expect(classifyMicError(failure)?.code ?? null).toBe(code));
});

describe("blocking errors", () => {
  it.each([
    ["policy", true],
    ["insufficient_funds", true],
    ["unverified_limit", true],
    ["receptionist_preview", true],
    ["mic_lost", true],
    ["calls_unsupported", true],
    ["spam_block", false],
    ["toString", false],
    ["ws_lost", false],
  ])("%s blocks: %s", (code, blocking) => expect(isBlockingError({ code, title: "", detail: "" })).toBe(blocking));
});

describe("the call's status text", () => {
  const base = { callDuration: "01:02", endCause: null, wasTransferred: false };
  it.each([
    [{ callState: "idle" }, "Calling..."],
    [{ callState: "connecting" }, "Connecting..."],
    [{ callState: "ringing" }, "Ringing..."],
    [{ callState: "connected" }, "01:02"],
    [{ callState: "error" }, "Error"],
    [{ callState: "ended" }, "Call Ended"],
    [{ callState: "ended", wasTransferred: true }, "Call Transferred"],
    [{ callState: "ended", endCause: "line_in_use" }, "Line in use"],
    [{ callState: "ended", endCause: "invalid_number" }, "Number not in service"],
    [{ callState: "ended", endCause: "unavailable" }, "Not available"],
    [{ callState: "ended", endCause: "other" }, "Unknown"],
  ] as const)("%j shows %s", (fields, text) => expect(callStateDisplay({ ...base, ...fields } as never)).toBe(text));

  it.each([
    [0, "00:00"],
    [59.9, "00:59"],
    [61, "01:01"],
    [100 * 60 + 5, "100:05"],
  ])("%s s is %s", (seconds, text) => expect(formatDuration(seconds)).toBe(text));

  it.each([
    [null, 5_000, undefined],
    [10_000, 9_999, undefined],
    [10_000, 12_999, 2],
  ])("elapsed from %s at %s is %s", (start, now, seconds) => expect(elapsedSeconds(start, now)).toBe(seconds));
});

describe("CallStore", () => {
  it("tells listeners only when a named field changed", () => {
    const store = new CallStore("c1");
    const listener = vi.fn();
    store.subscribe(listener);
    store.update({ callState: "idle", isMuted: false });
    expect(listener).not.toHaveBeenCalled();
    const before = store.get();
    store.update({ isMuted: true });
    expect(listener).toHaveBeenCalledTimes(1);
    expect(store.get()).not.toBe(before);
    store.update({ inboundRings: [] });
    expect(listener).toHaveBeenCalledTimes(2);
  });
});
