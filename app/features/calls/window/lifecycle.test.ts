import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { AUTO_CLOSE_MS, autoCloseDue, useAutoClose, useOpenOnRing, type AutoCloseInputs } from "./lifecycle";
import { createCallWindowStore } from "./windowStore";

const stream = {} as MediaStream;
const base: AutoCloseInputs = {
  phase: "inCall",
  dialPending: false,
  blocked: false,
  notesOpen: false,
  snapshot: { callState: "ended", localStream: null, remoteStream: null, awaitingMic: false },
};
const withSnapshot = (snapshot: Partial<AutoCloseInputs["snapshot"]>, rest: Partial<AutoCloseInputs> = {}): AutoCloseInputs => ({
  ...base,
  ...rest,
  snapshot: { ...base.snapshot, ...snapshot },
});

describe("when the window closes by itself", () => {
  it.each<[string, AutoCloseInputs, boolean]>([
    ["an ended call", base, true],
    ["an error once the call is torn down", withSnapshot({ callState: "error" }), true],
    ["an error while the microphone still runs", withSnapshot({ callState: "error", localStream: stream }), false],
    ["an error while remote audio still plays", withSnapshot({ callState: "error", remoteStream: stream }), false],
    ["an error while the microphone is being asked for", withSnapshot({ callState: "error", awaitingMic: true }), false],
    ["a connected call", withSnapshot({ callState: "connected" }), false],
    ["the dial phase", withSnapshot({}, { phase: "dialpad" }), false],
    ["a dial waiting to be placed", withSnapshot({}, { dialPending: true }), false],
    ["a blocked error on show", withSnapshot({ callState: "error" }, { blocked: true }), false],
    ["the notes panel open", withSnapshot({}, { notesOpen: true }), false],
  ])("%s: %s", (_name, inputs, due) => {
    expect(autoCloseDue(inputs)).toBe(due);
  });
});

describe("the auto close timer", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("closes 1500 ms after the call ended", () => {
    const close = vi.fn();
    renderHook(() => useAutoClose(base, close));
    act(() => vi.advanceTimersByTime(AUTO_CLOSE_MS - 1));
    expect(close).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("is cancelled by opening the notes and restarted once they close", () => {
    const close = vi.fn();
    const { rerender } = renderHook((inputs: AutoCloseInputs) => useAutoClose(inputs, close), { initialProps: base });
    act(() => vi.advanceTimersByTime(1000));
    rerender(withSnapshot({}, { notesOpen: true }));
    act(() => vi.advanceTimersByTime(5000));
    expect(close).not.toHaveBeenCalled();
    rerender(base);
    act(() => vi.advanceTimersByTime(1499));
    expect(close).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(close).toHaveBeenCalledTimes(1);
  });

  it("waits for an errored call to be torn down before counting", () => {
    const close = vi.fn();
    const running = withSnapshot({ callState: "error", localStream: stream, remoteStream: stream });
    const { rerender } = renderHook((inputs: AutoCloseInputs) => useAutoClose(inputs, close), { initialProps: running });
    act(() => vi.advanceTimersByTime(10_000));
    expect(close).not.toHaveBeenCalled();
    rerender(withSnapshot({ callState: "error" }));
    act(() => vi.advanceTimersByTime(AUTO_CLOSE_MS));
    expect(close).toHaveBeenCalledTimes(1);
  });
});

describe("opening on a ring", () => {
  it.each<[string, boolean, boolean, boolean]>([
    ["rings start with the window closed", false, false, true],
    ["rings start during a call", false, true, false],
  ])("%s: opens %s", (_name, startOpen, callActive, opens) => {
    const store = createCallWindowStore();
    if (startOpen) store.getState().openWindow();
    const { rerender } = renderHook(({ ringing }) => useOpenOnRing(store, ringing, callActive), { initialProps: { ringing: false } });
    rerender({ ringing: true });
    expect(store.getState().open).toBe(opens);
  });

  it("closes again when the rings end without a call, if a ring opened it", () => {
    const store = createCallWindowStore();
    const { rerender } = renderHook(({ ringing, active }) => useOpenOnRing(store, ringing, active), { initialProps: { ringing: false, active: false } });
    rerender({ ringing: true, active: false });
    expect(store.getState()).toMatchObject({ open: true, openedByRing: true });
    rerender({ ringing: false, active: false });
    expect(store.getState().open).toBe(false);
  });

  it("stays open when the user had it open already, or a call began", () => {
    const store = createCallWindowStore();
    store.getState().openWindow();
    const { rerender } = renderHook(({ ringing, active }) => useOpenOnRing(store, ringing, active), { initialProps: { ringing: false, active: false } });
    rerender({ ringing: true, active: false });
    rerender({ ringing: false, active: false });
    expect(store.getState().open).toBe(true);

    const other = createCallWindowStore();
    const second = renderHook(({ ringing, active }) => useOpenOnRing(other, ringing, active), { initialProps: { ringing: false, active: false } });
    second.rerender({ ringing: true, active: false });
    second.rerender({ ringing: false, active: true });
    expect(other.getState().open).toBe(true);
  });
});
