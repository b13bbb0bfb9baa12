import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { callLine } from "../../model/callLine";
import { nextLiveLineChange, useServerNow } from "./useServerSeconds";

const NOW = 1_800_000_000_000;
const live = (since: number) => ({ isVoicemail: false, missed: false, direction: "incoming" as const, duration: 0, liveSince: since, outcome: null, isAiHandled: false });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe("a live call bubble's line", () => {
  // The line is redrawn on the clock's whole second (whole minute past an
  // hour), so it shares its frame with every other count on the page; it
  // reads a new count at each redraw.
  it.each([
    ["45s", 45_300, 1_000],
    ["2m 5s", 125_000, 1_000],
    ["59m 59s", 3_599_000, 1_000],
    ["1h", 3_600_000, 60_000],
    ["1h 3m", 3_810_000, 60_000],
  ])("reads %s and is next redrawn %i ms later, on the clock's beat, reading a new count", (text, elapsed, inMs) => {
    const since = NOW - elapsed;
    expect(callLine(live(since), NOW)).toBe(text);
    const next = nextLiveLineChange(since, NOW);
    expect(next - NOW).toBe(inMs);
    expect(callLine(live(since), next)).not.toBe(text);
  });

  it("keeps no timer without a live call", () => {
    renderHook(() => useServerNow(null));
    expect(vi.getTimerCount()).toBe(0);
  });

  it("wakes once a minute, not once a second, once the call runs over an hour", () => {
    const renders: number[] = [];
    renderHook(() => renders.push(useServerNow(NOW - 2 * 3_600_000)));
    const start = renders.length;
    act(() => void vi.advanceTimersByTime(60_000));
    expect(renders.length - start).toBe(1);
  });
});
