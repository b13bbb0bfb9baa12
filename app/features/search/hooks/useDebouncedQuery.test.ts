import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QUERY_DELAY_MS, useDebouncedQuery } from "./useDebouncedQuery";

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("the palette's query", () => {
  it("is taken up 150 ms after the last keystroke, trimmed and lower-cased", () => {
    const { result, rerender } = renderHook(({ typed }) => useDebouncedQuery(typed), { initialProps: { typed: "" } });
    rerender({ typed: "A" });
    act(() => void vi.advanceTimersByTime(100));
    rerender({ typed: "An" });
    act(() => void vi.advanceTimersByTime(100));
    rerender({ typed: " AnN " });
    act(() => void vi.advanceTimersByTime(QUERY_DELAY_MS - 1));
    expect(result.current).toBe("");
    act(() => void vi.advanceTimersByTime(1));
    expect(result.current).toBe("ann");
  });

  it("typing back to the current query cancels the pending change", () => {
    const { result, rerender } = renderHook(({ typed }) => useDebouncedQuery(typed), { initialProps: { typed: "ann" } });
    expect(result.current).toBe("ann");
    rerender({ typed: "anne" });
    act(() => void vi.advanceTimersByTime(100));
    rerender({ typed: "ann" });
    act(() => void vi.advanceTimersByTime(1000));
    expect(result.current).toBe("ann");
  });
});
