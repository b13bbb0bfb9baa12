import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setAttentionSource } from "../../../lib/attention";
import { useReadReceipts } from "./useReadReceipts";
import { useWindow } from "./useWindow";

const NOW = Date.parse("2026-03-10T12:00:00Z");

describe("the live window", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(NOW);
  });
  afterEach(() => vi.useRealTimers());

  it("updates its line every minute and flips to closed exactly at the expiry", () => {
    const expiry = new Date(NOW + 2 * 60_000 + 30_000).toISOString();
    const { result } = renderHook(() => useWindow(expiry, () => Date.now()));
    expect(result.current.line).toEqual({ kind: "closing", remaining: "3 m" });
    act(() => void vi.advanceTimersByTime(60_000));
    expect(result.current.line).toEqual({ kind: "closing", remaining: "2 m" });
    act(() => void vi.advanceTimersByTime(90_000 - 1));
    expect(result.current.open).toBe(true);
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current).toMatchObject({ open: false, line: { kind: "closed", closedAt: NOW + 150_000 } });
  });

  it("judges the window on the clock it is given (the service's), not the device's", () => {
    // The device runs ten minutes slow; the service says the window has gone.
    const expiry = new Date(NOW + 5 * 60_000).toISOString();
    const { result } = renderHook(() => useWindow(expiry, () => Date.now() + 10 * 60_000));
    expect(result.current.open).toBe(false);
  });

  it.each([
    ["no expiry", null, 0],
    ["a window closed", new Date(NOW - 1_000).toISOString(), 0],
    ["a window open for hours, quiet until its last six", new Date(NOW + 20 * 3_600_000).toISOString(), 1],
  ])("with %s it keeps %i timer", (_case, expiry, timers) => {
    renderHook(() => useWindow(expiry, Date.now));
    expect(vi.getTimerCount()).toBe(timers);
  });

  it("wakes first when the line starts to count, not every minute before", () => {
    const expiry = new Date(NOW + 8 * 3_600_000).toISOString();
    const renders: string[] = [];
    const { result } = renderHook(() => {
      const w = useWindow(expiry, Date.now);
      renders.push(JSON.stringify(w.line));
      return w;
    });
    act(() => void vi.advanceTimersByTime(2 * 3_600_000 - 1));
    expect(result.current.line).toEqual({ kind: "none" });
    // Drawn on mount only (and once more as the effect reads the clock).
    expect(renders.length).toBeLessThanOrEqual(2);
    const before = renders.length;
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current.line).toEqual({ kind: "closing", remaining: "6 h" });
    expect(renders.length).toBe(before + 1);
  });

  it("re-opens when a newer expiry arrives", () => {
    const { result, rerender } = renderHook(({ e }) => useWindow(e, () => Date.now()), { initialProps: { e: null as string | null } });
    expect(result.current.line).toEqual({ kind: "closed", closedAt: null });
    rerender({ e: new Date(NOW + 24 * 3_600_000).toISOString() });
    expect(result.current.line).toEqual({ kind: "none" });
  });
});

function attention() {
  let visible = true;
  let focused = true;
  const listeners = new Set<() => void>();
  setAttentionSource({ visible: () => visible, focused: () => focused, listen: (cb) => (listeners.add(cb), () => listeners.delete(cb)) });
  return {
    set(next: { visible?: boolean; focused?: boolean }) {
      visible = next.visible ?? visible;
      focused = next.focused ?? focused;
      act(() => listeners.forEach((cb) => cb()));
    },
  };
}

describe("read receipts", () => {
  afterEach(() => setAttentionSource(null));

  it("reports each newest incoming message once while the page has attention", async () => {
    attention();
    const report = vi.fn(async () => true);
    const { rerender } = renderHook(({ id }) => useReadReceipts(id, report), { initialProps: { id: "m1" as string | null } });
    await act(async () => {});
    rerender({ id: "m1" });
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(1);
    rerender({ id: "m2" });
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(2);
  });

  it.each([
    ["hidden", { visible: false }],
    ["unfocused", { focused: false }],
  ])("sends nothing while %s, then one report for the newest on return", async (_name, away) => {
    const page = attention();
    page.set(away);
    const report = vi.fn(async () => true);
    const { rerender } = renderHook(({ id }) => useReadReceipts(id, report), { initialProps: { id: "m1" } });
    rerender({ id: "m2" });
    rerender({ id: "m3" });
    await act(async () => {});
    expect(report).not.toHaveBeenCalled();
    page.set({ visible: true, focused: true });
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(1);
  });

  it("may report the same message again after a failure", async () => {
    const page = attention();
    const report = vi.fn(async () => false);
    renderHook(() => useReadReceipts("m1", report));
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(1);
    report.mockImplementation(async () => true);
    page.set({ focused: false });
    page.set({ focused: true });
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(2);
    page.set({ focused: false });
    page.set({ focused: true });
    await act(async () => {});
    expect(report).toHaveBeenCalledTimes(2);
  });
});
