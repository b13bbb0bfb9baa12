import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { callTimer, useCallClock } from "./useLiveCalls";

// A whole minute of the clock.
const NOW = 1_800_000_000_000;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

/** The moments (ms after NOW) at which a row's "mm:ss" was drawn again, with what it read. */
function drawsOf(since: number) {
  const draws: Array<[number, string]> = [];
  let last = "";
  renderHook(() => {
    const text = callTimer(since, useCallClock(since));
    if (text !== last) draws.push([Date.now() - NOW, text]);
    last = text;
  });
  return draws;
}

describe("the live calls' timers in the lists", () => {
  it("redraw calls that started at different moments in the same instants, each reading its own count", () => {
    const rows = [drawsOf(NOW - 61_200), drawsOf(NOW - 5_500), drawsOf(NOW - 900)];
    // In steps of 100 ms, so each step's renders are seen on their own.
    for (let step = 0; step < 30; step++) act(() => void vi.advanceTimersByTime(100));
    expect(rows).toEqual([
      [[0, "01:01"], [1_000, "01:02"], [2_000, "01:03"], [3_000, "01:04"]],
      [[0, "00:05"], [1_000, "00:06"], [2_000, "00:07"], [3_000, "00:08"]],
      [[0, "00:00"], [1_000, "00:01"], [2_000, "00:02"], [3_000, "00:03"]],
    ]);
  });

  it("keep no timer for a row without a live call", () => {
    renderHook(() => useCallClock(undefined));
    expect(vi.getTimerCount()).toBe(0);
  });
});
