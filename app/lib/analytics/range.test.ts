import { afterEach, describe, expect, it } from "vitest";
import { bucketsOf, grainOf, rangeOf } from "./range";
import type { CallFilter } from "../calls";

const dateFilter = (value: string): CallFilter => ({ conjunction: "and", rules: [{ id: "r", property: "date", operator: "is_within", value }] });
const local = (t: number) => {
  const d = new Date(t);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")} ${String(d.getHours()).padStart(2, "0")}:00`;
};
const tz = process.env.TZ;
afterEach(() => {
  process.env.TZ = tz;
});

describe("the grain", () => {
  it.each([
    [31, "day"],
    [32, "week"],
    [120, "week"],
    [121, "month"],
  ])("%d days group by %s", (days, grain) => expect(grainOf(days)).toBe(grain));

  it.each([
    ["a custom range of 90 days", "custom:2026-09-18..2026-12-16", 90, "week"],
    ["this month on the 20th", "this_month", 20, "day"],
    ["a custom year", "custom:2025-12-17..2026-12-16", 365, "month"],
    ["no readable date", "nonsense", 30, "day"],
  ])("%s", (_case, value, days, grain) => {
    const range = rangeOf(dateFilter(value), new Date(2026, 11, 20, 15, 0));
    expect([range.days, range.grain]).toEqual([days === 90 ? 90 : days, grain]);
  });

  it("reads the last 30 days without a date rule", () => {
    const range = rangeOf({ conjunction: "and", rules: [] }, new Date(2026, 11, 16, 15, 0));
    expect([local(range.from), local(range.to), range.grain]).toEqual(["2026-11-17 00:00", "2026-12-17 00:00", "day"]);
  });
});

describe("buckets", () => {
  it("of a past 30-day range end at its end, not now", () => {
    const range = rangeOf(dateFilter("custom:2025-03-01..2025-03-30"), new Date(2026, 11, 16));
    const buckets = bucketsOf(range, "en-US");
    expect(buckets).toHaveLength(30);
    expect(buckets.at(-1)!.label).toBe("Mar 30");
    expect(buckets.at(-1)!.end).toBe(range.to);
  });

  it("of weeks start on the Monday before a Wednesday", () => {
    // 2026-09-16 is a Wednesday; 40 days is weekly.
    const buckets = bucketsOf(rangeOf(dateFilter("custom:2026-09-16..2026-10-25"), new Date(2026, 11, 16)), "en-US");
    expect(buckets.map((b) => b.label)).toEqual(["Sep 14", "Sep 21", "Sep 28", "Oct 5", "Oct 12", "Oct 19"]);
    expect(new Date(buckets[0]!.start).getDay()).toBe(1);
  });

  it("of months are labelled with a two-digit year", () => {
    const buckets = bucketsOf(rangeOf(dateFilter("custom:2025-12-17..2026-12-16"), new Date(2026, 11, 16)), "en-US");
    expect(buckets.map((b) => b.label).slice(0, 2)).toEqual(["Dec 25", "Jan 26"]);
    expect(buckets).toHaveLength(13);
  });

  it.each([
    ["spring forward", "custom:2026-03-27..2026-03-31", ["2026-03-27 00:00", "2026-03-28 00:00", "2026-03-29 00:00", "2026-03-30 00:00", "2026-03-31 00:00"]],
    ["fall back", "custom:2026-10-24..2026-10-26", ["2026-10-24 00:00", "2026-10-25 00:00", "2026-10-26 00:00"]],
  ])("step by calendar day across the DST %s in London", (_case, value, starts) => {
    process.env.TZ = "Europe/London";
    const range = rangeOf(dateFilter(value), new Date(2026, 11, 16));
    expect(range.days).toBe(starts.length);
    expect(bucketsOf(range).map((b) => local(b.start))).toEqual(starts);
  });
});
