import { afterEach, describe, expect, it, vi } from "vitest";
import {
  dateBadge,
  dateSubtitle,
  findOverlap,
  listAfterSave,
  localToday,
  normaliseDate,
  rangeText,
  timeLabel,
  upcomingDates,
  upcomingOccurrence,
  type SpecialDate,
} from "./holidays";

const date = (start: string, end = start, more: Partial<SpecialDate> = {}): SpecialDate => ({
  name: null,
  start_date: start,
  end_date: end,
  closed_all_day: true,
  from_time: null,
  to_time: null,
  every_year: false,
  ...more,
});
const yearly = (start: string, end = start, more: Partial<SpecialDate> = {}) => date(start, end, { every_year: true, ...more });

describe("upcoming occurrence", () => {
  it.each([
    ["yearly 24–26 Dec on 27 Dec is next year's", yearly("2020-12-24", "2020-12-26"), "2026-12-27", { start: "2027-12-24", end: "2027-12-26" }],
    ["yearly 24–26 Dec on 26 Dec is this year's", yearly("2020-12-24", "2020-12-26"), "2026-12-26", { start: "2026-12-24", end: "2026-12-26" }],
    ["yearly 31 Dec–1 Jan on 1 Jan is last year's", yearly("2019-12-31", "2020-01-01"), "2027-01-01", { start: "2026-12-31", end: "2027-01-01" }],
    ["29 Feb in the next leap year", yearly("2024-02-29"), "2026-03-01", { start: "2028-02-29", end: "2028-02-29" }],
    ["29 Feb is not listed when the next one is more than four years away", yearly("2096-02-29"), "2097-03-01", null],
    ["a one-off ending today is listed", date("2026-12-20", "2026-12-27"), "2026-12-27", { start: "2026-12-20", end: "2026-12-27" }],
    ["a one-off that ended yesterday is not", date("2026-12-20", "2026-12-26"), "2026-12-27", null],
  ])("%s", (_name, d, today, expected) => {
    expect(upcomingOccurrence(d, today)).toEqual(expected);
  });

  it("lists by occurrence start and keeps past one-off dates out of view only", () => {
    const dates = [yearly("2020-01-01", "2020-01-01", { name: "New Year" }), date("2026-12-25", "2026-12-25", { name: "Xmas" }), date("2026-01-02", "2026-01-02", { name: "Past" })];
    expect(upcomingDates(dates, "2026-12-15").map((l) => l.date.name)).toEqual(["Xmas", "New Year"]);
  });
});

describe("overlaps", () => {
  it.each([
    ["yearly 31 Dec–1 Jan vs a one-off 1 Jan of a later year", yearly("2019-12-31", "2020-01-01"), date("2031-01-01"), true],
    ["yearly 31 Dec–1 Jan vs a one-off 31 Dec", yearly("2019-12-31", "2020-01-01"), date("2030-12-31"), true],
    ["yearly 25 Dec vs a one-off 24–26 Dec", yearly("2020-12-25"), date("2027-12-24", "2027-12-26"), true],
    ["neighbouring days", date("2026-12-24"), date("2026-12-25"), false],
    ["two yearly dates in different years on the same day", yearly("2020-07-04"), yearly("2023-07-04"), true],
  ])("%s: %s", (_name, a, b, expected) => {
    expect(findOverlap(a, [b], "2026-12-15") !== null).toBe(expected);
  });

  it("leaves an ended one-off date out", () => {
    expect(findOverlap(date("2026-01-02"), [date("2026-01-02", "2026-01-02", { name: "Gone" })], "2026-12-15")).toBeNull();
  });

  it("reports the overlap by name, else by range, and saves nothing", () => {
    const list = [yearly("2020-12-25", "2020-12-26", { name: "Christmas" }), date("2027-03-03")];
    expect(listAfterSave(list, date("2026-12-26"), null, "2026-12-15")).toEqual({ ok: false, error: "Shares a day with Christmas." });
    expect(listAfterSave(list, date("2027-03-03"), null, "2026-12-15")).toEqual({ ok: false, error: "Shares a day with Wed 3 Mar." });
  });

  it("replaces the edited date, found by the start it had, and does not clash with itself", () => {
    const list = [date("2027-03-03", "2027-03-03", { name: "A" }), date("2027-04-01")];
    const out = listAfterSave(list, date("2027-03-04", "2027-03-05", { name: " B " }), "2027-03-03", "2026-12-15");
    expect(out).toEqual({ ok: true, list: [date("2027-03-04", "2027-03-05", { name: "B" }), date("2027-04-01")] });
  });
});

describe("normalising", () => {
  it("an end picked before the start gives a one-day date; closed loses its times; an empty name is none", () => {
    expect(normaliseDate(date("2027-05-05", "2027-05-01", { name: "  ", from_time: "09:00", to_time: "17:00" }))).toEqual(date("2027-05-05"));
  });
});

describe("labels", () => {
  it.each([
    ["2025-12-25", "2025-12-25", "Thu 25 Dec"],
    ["2025-12-24", "2025-12-26", "Wed 24 – Fri 26 Dec"],
    ["2025-12-31", "2026-01-01", "Wed 31 Dec – Thu 1 Jan"],
  ])("range %s..%s", (a, b, text) => expect(rangeText(a, b)).toBe(text));

  it.each([
    ["00:30", "12:30 AM"],
    ["09:00", "9:00 AM"],
    ["12:00", "12:00 PM"],
    ["17:30", "5:30 PM"],
  ])("time %s", (t, text) => expect(timeLabel(t)).toBe(text));

  it("badge and subtitle", () => {
    expect(dateBadge({ start: "2025-12-24", end: "2025-12-26" })).toEqual({ month: "DEC", days: "24–26" });
    expect(dateBadge({ start: "2025-01-05", end: "2025-01-05" })).toEqual({ month: "JAN", days: "5" });
    expect(dateSubtitle(yearly("2025-12-24", "2025-12-24", { closed_all_day: false, from_time: "09:00", to_time: "13:30" }))).toBe("9:00 AM – 1:30 PM · Every year");
    expect(dateSubtitle(date("2025-12-24"))).toBe("Closed all day");
  });
});

describe("today at 23:30", () => {
  const tz = process.env.TZ;
  afterEach(() => {
    vi.useRealTimers();
    process.env.TZ = tz;
  });
  it.each([
    ["Pacific/Kiritimati", "2026-12-27T09:30:00Z", "2026-12-27"],
    ["America/Los_Angeles", "2026-12-28T07:30:00Z", "2026-12-27"],
  ])("in %s is the local date, not UTC's", (zone, utc, expected) => {
    process.env.TZ = zone;
    vi.useFakeTimers();
    vi.setSystemTime(new Date(utc));
    const now = new Date();
    expect(now.getHours()).toBe(23);
    expect(now.getMinutes()).toBe(30);
    expect(localToday()).toBe(expected);
    // A yearly 24–26 December seen then is next year's.
    expect(upcomingOccurrence(yearly("2020-12-24", "2020-12-26"), localToday())?.start).toBe("2027-12-24");
  });
});
