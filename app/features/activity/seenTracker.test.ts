import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SeenTracker } from "./seenTracker";

let looking = true;
let seen: string[][] = [];
const tracker = () => new SeenTracker({ attention: () => looking, onSeen: (ids) => seen.push(ids) });

beforeEach(() => {
  vi.useFakeTimers();
  looking = true;
  seen = [];
});
afterEach(() => vi.useRealTimers());

describe("seen while visible", () => {
  it("reports a row after 1200 ms in view, batched 300 ms after the last one", () => {
    const t = tracker();
    t.update("a", 1);
    vi.advanceTimersByTime(100);
    t.update("b", 0.8);
    // a is seen at 1200 ms, b at 1300 ms; the batch goes 300 ms after b.
    vi.advanceTimersByTime(1100);
    vi.advanceTimersByTime(399);
    expect(seen).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(seen).toEqual([["a", "b"]]);
  });

  it("leaves a row scrolled past in under 1200 ms unread, and restarts its wait when it comes back", () => {
    const t = tracker();
    t.update("a", 1);
    vi.advanceTimersByTime(1100);
    t.update("a", 0.2);
    vi.advanceTimersByTime(5000);
    expect(seen).toEqual([]);
    t.update("a", 0.9);
    vi.advanceTimersByTime(1199);
    t.close();
    expect(seen).toEqual([]);
  });

  it("counts only a row at least three quarters in view", () => {
    const t = tracker();
    t.update("a", 0.7);
    vi.advanceTimersByTime(5000);
    expect(seen).toEqual([]);
  });

  it("holds marks while the page is hidden or unfocused and counts again on return", () => {
    looking = false;
    const t = tracker();
    t.update("a", 1);
    vi.advanceTimersByTime(10_000);
    expect(seen).toEqual([]);
    looking = true;
    t.attentionChanged();
    vi.advanceTimersByTime(1500);
    expect(seen).toEqual([["a"]]);
  });

  it("stops the wait when attention goes mid-way", () => {
    const t = tracker();
    t.update("a", 1);
    vi.advanceTimersByTime(1000);
    looking = false;
    t.attentionChanged();
    vi.advanceTimersByTime(10_000);
    expect(seen).toEqual([]);
  });

  it("reports at once when the feed closes, and each row only once", () => {
    const t = tracker();
    t.update("a", 1);
    vi.advanceTimersByTime(1250);
    t.close();
    expect(seen).toEqual([["a"]]);
    t.update("a", 1);
    vi.advanceTimersByTime(5000);
    expect(seen).toEqual([["a"]]);
  });
});
