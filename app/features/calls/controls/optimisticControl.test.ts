import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createOptimisticControl, HOLD_CONTROL, RECORDING_CONTROL, REVERT_AFTER_MS, STATUS_REPLY_WITHIN_MS } from "./optimisticControl";
import { fakeWs } from "./testWs";
import type { CallKind } from "../engine/types";

let warnings: string[] = [];
beforeEach(() => {
  vi.useFakeTimers();
  warnings = [];
  vi.spyOn(console, "warn").mockImplementation((...args: unknown[]) => void warnings.push(args.map(String).join(" ")));
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});
const warned = (text: string) => warnings.filter((w) => w.includes(text)).length;

function hold(kind: CallKind = "pstn", runnerId: string | null = "run_1") {
  const t = fakeWs(runnerId);
  const shown: boolean[] = [];
  const pending: boolean[] = [];
  const control = createOptimisticControl({ ws: t.ws, config: HOLD_CONTROL, kind, onChange: (v) => shown.push(v), onPending: (p) => pending.push(p) });
  return { ...t, control, shown, pending };
}

describe("an optimistic hold", () => {
  it("asks for the hold status of a phone call on start, and nothing else", () => {
    const h = hold();
    expect(h.sent).toEqual([{ type: "get_hold_status", runner_id: "run_1" }]);
  });

  it.each<[CallKind, string | null]>([
    ["internal", "run_1"],
    ["receptionist_preview", "run_1"],
    ["pstn", null],
  ])("sends no status request for a %s call with runner %s", (kind, runner) => {
    expect(hold(kind, runner).sent).toEqual([]);
  });

  it("flips at once, sends start_hold and returns to not held when nothing confirms within 5000 ms", () => {
    const h = hold();
    h.control.act("start_hold", true);
    expect(h.control.value()).toBe(true);
    expect(h.sent.at(-1)).toEqual({ type: "start_hold", runner_id: "run_1" });
    vi.advanceTimersByTime(REVERT_AFTER_MS - 1);
    expect(h.control.value()).toBe(true);
    vi.advanceTimersByTime(1);
    expect(h.control.value()).toBe(false);
    expect(h.shown).toEqual([true, false]);
    expect(warned("Call control not confirmed within timeout; reverting optimistic state")).toBe(1);
  });

  it("ignores a status snapshot while the revert waits, and an event confirms and cancels the revert", () => {
    const h = hold();
    h.control.act("start_hold", true);
    vi.advanceTimersByTime(1_000);
    h.deliver({ type: "hold_status", is_held: false });
    expect(h.control.value()).toBe(true);
    vi.advanceTimersByTime(1_000);
    h.deliver({ type: "hold_started" });
    expect(h.control.value()).toBe(true);
    vi.advanceTimersByTime(REVERT_AFTER_MS * 2);
    expect(h.control.value()).toBe(true);
    // Once nothing waits, a snapshot applies again.
    h.deliver({ type: "hold_status", is_held: false });
    expect(h.control.value()).toBe(false);
  });

  it("an event applies even against the optimistic value", () => {
    const h = hold();
    h.control.act("start_hold", true);
    h.deliver({ type: "hold_stopped" });
    expect(h.control.value()).toBe(false);
    vi.advanceTimersByTime(REVERT_AFTER_MS);
    expect(h.shown).toEqual([true, false]);
  });

  it("a second press restarts the revert from the value shown before it", () => {
    const h = hold();
    h.control.act("start_hold", true);
    vi.advanceTimersByTime(4_000);
    h.control.act("stop_hold", false);
    vi.advanceTimersByTime(4_000);
    expect(h.control.value()).toBe(false);
    vi.advanceTimersByTime(1_000);
    expect(h.control.value()).toBe(true);
  });

  it("a refusal of the change sent gives the value back at once, without waiting for the revert", () => {
    const h = hold();
    h.control.act("start_hold", true);
    expect(h.control.pending()).toBe(true);
    // A refusal of another control changes nothing here.
    h.deliver({ type: "start_recording", errors: [{ code: "400", detail: "No" }] });
    expect(h.control.value()).toBe(true);
    h.deliver({ type: "start_hold", errors: [{ code: "409", detail: "Can't hold now" }] });
    expect(h.control.value()).toBe(false);
    expect(h.control.pending()).toBe(false);
    vi.advanceTimersByTime(REVERT_AFTER_MS);
    expect(h.shown).toEqual([true, false]);
    expect(warned("Call control not confirmed")).toBe(0);
  });

  it.each<[string, (h: ReturnType<typeof hold>) => void]>([
    ["its confirmation", (h) => h.deliver({ type: "hold_started" })],
    ["the revert", () => vi.advanceTimersByTime(REVERT_AFTER_MS)],
  ])("a change is pending from the press until %s", (_, settle) => {
    const h = hold();
    expect(h.control.pending()).toBe(false);
    h.control.act("start_hold", true);
    expect(h.control.pending()).toBe(true);
    settle(h);
    expect(h.control.pending()).toBe(false);
    expect(h.pending).toEqual([true, false]);
  });

  it("warns once when the status request has no reply within 7000 ms and keeps its value", () => {
    const h = hold();
    vi.advanceTimersByTime(STATUS_REPLY_WITHIN_MS - 1);
    expect(warned("No reply within 7000ms of get_hold_status")).toBe(0);
    vi.advanceTimersByTime(1);
    expect(warned("No reply within 7000ms of get_hold_status")).toBe(1);
    vi.advanceTimersByTime(STATUS_REPLY_WITHIN_MS);
    expect(warned("No reply within")).toBe(1);
    expect(h.control.value()).toBe(false);
    expect(h.shown).toEqual([]);
  });

  it("any confirmation cancels the status warning", () => {
    const h = hold();
    h.deliver({ type: "hold_status", is_held: true });
    vi.advanceTimersByTime(STATUS_REPLY_WITHIN_MS);
    expect(warned("No reply within")).toBe(0);
    expect(h.control.value()).toBe(true);
  });

  it("sends nothing and flips nothing without a runner id", () => {
    const h = hold("pstn", null);
    h.control.act("start_hold", true);
    expect(h.sent).toEqual([]);
    expect(h.control.value()).toBe(false);
  });

  it("leaving cancels the timers and the subscription", () => {
    const h = hold();
    h.control.act("start_hold", true);
    h.control.dispose();
    expect(h.listenerCount()).toBe(0);
    vi.advanceTimersByTime(REVERT_AFTER_MS * 2);
    expect(h.shown).toEqual([true]);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("an optimistic recording", () => {
  it("is pending at once and becomes the recording id when it starts", () => {
    const t = fakeWs();
    const control = createOptimisticControl({ ws: t.ws, config: RECORDING_CONTROL, kind: "whatsapp", onChange: () => undefined });
    expect(t.sent).toEqual([{ type: "get_recording_status", runner_id: "run_1" }]);
    control.act("start_recording", "pending");
    expect(control.value()).toBe("pending");
    t.deliver({ type: "recording_status", eve_recording_id: null });
    expect(control.value()).toBe("pending");
    t.deliver({ type: "recording_started", eve_recording_id: "rec_9" });
    expect(control.value()).toBe("rec_9");
    control.act("stop_recording", null);
    t.deliver({ type: "recording_stopped" });
    vi.advanceTimersByTime(REVERT_AFTER_MS);
    expect(control.value()).toBeNull();
  });

  it("takes a status snapshot's recording id when nothing waits", () => {
    const t = fakeWs();
    const control = createOptimisticControl({ ws: t.ws, config: RECORDING_CONTROL, kind: "pstn", onChange: () => undefined });
    t.deliver({ type: "recording_status", eve_recording_id: "rec_1" });
    expect(control.value()).toBe("rec_1");
  });
});
