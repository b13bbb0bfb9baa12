import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useCountdown } from "./useCountdown";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the resend countdown", () => {
  it("counts down once a second and stops at 0", () => {
    const { result } = renderHook(() => useCountdown(3));
    expect(result.current[0]).toBe(3);
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current[0]).toBe(2);
    act(() => vi.advanceTimersByTime(5000));
    expect(result.current[0]).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("starts afresh when set mid-count", () => {
    const { result } = renderHook(() => useCountdown(60));
    act(() => vi.advanceTimersByTime(10_000));
    expect(result.current[0]).toBe(50);
    act(() => result.current[1](30));
    expect(result.current[0]).toBe(30);
    act(() => vi.advanceTimersByTime(29_000));
    expect(result.current[0]).toBe(1);
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current[0]).toBe(0);
  });

  it.each([
    [0, 0],
    [-5, 0],
    [Number.NaN, 0],
    [2.2, 3],
  ])("takes %s as %s seconds", (given, shown) => {
    const { result } = renderHook(() => useCountdown(given));
    expect(result.current[0]).toBe(shown);
  });
});
