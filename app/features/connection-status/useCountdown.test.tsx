import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { nextCountdownChange, useCountdown } from "./useConnectionView";

const NOW = 1_800_000_000_000;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe("the reconnect countdown", () => {
  it.each([
    [3_000, 1_000],
    [2_500, 500],
    [800, 800],
    [0, null],
    [-5_000, null],
  ])("%i ms before the retry, its next second is %s ms away", (left, inMs) => {
    const next = nextCountdownChange(NOW + left, NOW);
    expect(next === null ? null : next - NOW).toBe(inMs);
  });

  it("counts each second down and then keeps no timer", () => {
    const { result } = renderHook(() => useCountdown(NOW + 2_500));
    expect(result.current).toBe(3);
    act(() => void vi.advanceTimersByTime(500));
    expect(result.current).toBe(2);
    act(() => void vi.advanceTimersByTime(2_000));
    expect(result.current).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("keeps no timer without a retry time", () => {
    expect(renderHook(() => useCountdown(null)).result.current).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });
});
