import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { followChanges, nextWholeMinute, nextWholeSecond, type TickEnv } from "./followChanges";

const T0 = 1_800_000_000_000;

/** The page's timers (faked) with a visibility the case sets. */
function page() {
  let hidden = false;
  const listeners = new Set<() => void>();
  const env: TickEnv = {
    setTimeout: (fn, ms) => setTimeout(fn, ms),
    clearTimeout: (h) => clearTimeout(h as ReturnType<typeof setTimeout>),
    hidden: () => hidden,
    onVisibility: (l) => (listeners.add(l), () => listeners.delete(l)),
  };
  return {
    env,
    setHidden(next: boolean) {
      hidden = next;
      listeners.forEach((l) => l());
    },
    listeners,
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(T0);
});
afterEach(() => vi.useRealTimers());

describe("a clock that follows what it shows", () => {
  it("wakes only at each change, not in between", () => {
    const { env } = page();
    const ticks: number[] = [];
    // A label that changes every 10 minutes.
    followChanges(Date.now, (now) => T0 + (Math.floor((now - T0) / 600_000) + 1) * 600_000, (now) => ticks.push(now - T0), env);
    expect(vi.getTimerCount()).toBe(1);
    vi.advanceTimersByTime(600_000 - 1);
    expect(ticks).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(ticks).toEqual([600_000]);
    vi.advanceTimersByTime(1_200_000);
    expect(ticks).toEqual([600_000, 1_200_000, 1_800_000]);
  });

  it.each([
    ["never changes", () => null],
    ["changed for the last time", (now: number) => (now < T0 ? T0 : null)],
  ])("has no timer pending when the label %s", (_case, next) => {
    followChanges(Date.now, next, () => {}, page().env);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("sleeps while the page is hidden and reads the time at once when it shows", () => {
    const p = page();
    const ticks: number[] = [];
    followChanges(Date.now, nextWholeSecond, (now) => ticks.push(now - T0), p.env);
    vi.advanceTimersByTime(2_000);
    expect(ticks).toEqual([1_000, 2_000]);
    p.setHidden(true);
    expect(vi.getTimerCount()).toBe(0);
    vi.advanceTimersByTime(60_000);
    expect(ticks).toEqual([1_000, 2_000]);
    vi.advanceTimersByTime(500);
    p.setHidden(false);
    expect(ticks).toEqual([1_000, 2_000, 62_500]);
    vi.advanceTimersByTime(500);
    expect(ticks.at(-1)).toBe(63_000);
  });

  it("starts hidden with no timer, and stops for good", () => {
    const p = page();
    p.setHidden(true);
    const tick = vi.fn();
    const stop = followChanges(Date.now, (now) => now + 1_000, tick, p.env);
    expect(vi.getTimerCount()).toBe(0);
    p.setHidden(false);
    expect(tick).toHaveBeenCalledTimes(1);
    stop();
    expect(vi.getTimerCount()).toBe(0);
    expect(p.listeners.size).toBe(0);
    vi.advanceTimersByTime(10_000);
    expect(tick).toHaveBeenCalledTimes(1);
  });
});

describe("the beat every running count on screen keeps", () => {
  it.each([
    [0, 1_000, 60_000],
    [1, 1_000, 60_000],
    [999, 1_000, 60_000],
    [1_000, 2_000, 60_000],
    [59_999, 60_000, 60_000],
    [61_000, 62_000, 120_000],
  ])("%i ms past a whole minute: next second at %i, next minute at %i", (past, second, minute) => {
    expect(nextWholeSecond(T0 + past) - T0).toBe(second);
    expect(nextWholeMinute(T0 + past) - T0).toBe(minute);
  });
});
