import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { activityLabel, shortAgoLabel } from "./relativeTime";

// A fixed "now": Wednesday 12 June 2024, 15:30 local time.
const now = new Date(2024, 5, 12, 15, 30, 0);
const at = (y: number, mo: number, d: number, h = 0, mi = 0, s = 0) => new Date(y, mo - 1, d, h, mi, s);

describe("activityLabel", () => {
  it.each([
    ["unreadable", "not a date", "—"],
    ["30 s ago", at(2024, 6, 12, 15, 29, 30), "Today just now"],
    ["1 min ago", at(2024, 6, 12, 15, 29, 0), "Today 1 min ago"],
    ["59 min ago", at(2024, 6, 12, 14, 31, 0), "Today 59 mins ago"],
    ["1 h ago", at(2024, 6, 12, 14, 30, 0), "Today 1 hour ago"],
    ["start of today", at(2024, 6, 12, 0, 5), "Today 15 hours ago"],
    ["yesterday", at(2024, 6, 11, 9, 5), "Yesterday 9:05 AM"],
    ["late yesterday", at(2024, 6, 11, 23, 59), "Yesterday 11:59 PM"],
    ["2 days", at(2024, 6, 10, 18, 0), "2 days ago"],
    ["6 days", at(2024, 6, 6, 8, 0), "6 days ago"],
    ["7 days", at(2024, 6, 5, 8, 0), "1 week ago"],
    ["14 days", at(2024, 5, 29, 8, 0), "2 weeks ago"],
    ["27 days", at(2024, 5, 16, 8, 0), "3 weeks ago"],
    ["28 days", at(2024, 5, 15, 8, 0), "May 15"],
    ["last year", at(2023, 12, 31, 8, 0), "Dec 31, 2023"],
  ])("%s", (_label, time, expected) => expect(activityLabel(time, now)).toBe(expected));
});

describe("shortAgoLabel", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(now);
  });
  afterEach(() => vi.useRealTimers());

  it.each([
    [null, null],
    ["garbage", null],
    [at(2024, 6, 12, 15, 29, 31), "Just now"],
    [at(2024, 6, 12, 15, 25), "5m ago"],
    [at(2024, 6, 12, 14, 31), "59m ago"],
    [at(2024, 6, 12, 13, 1), "2h ago"],
    [at(2024, 6, 12, 12, 59), "3h ago"],
    [at(2024, 6, 11, 15, 31), "24h ago"],
  ])("%j → %j", (time, expected) => expect(shortAgoLabel(time)).toBe(expected));

  it("shows the date after a day", () => {
    const old = at(2024, 6, 10, 12, 0);
    expect(shortAgoLabel(old)).toBe(old.toLocaleDateString());
  });
});
