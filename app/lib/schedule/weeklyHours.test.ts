import { describe, expect, it } from "vitest";
import { filterTimezones } from "./timezones";
import { applyDayChange, TIME_CHOICES, weekFromService, weekIsValid, weekToService } from "./weeklyHours";

describe("weekly hours", () => {
  it("reads stored days: a missing day is closed with 09:00–17:00 ready; times cut to hours and minutes", () => {
    const week = weekFromService([{ day_of_week: "Monday", closed_all_day: false, from_time: "8:0:00", to_time: "16:30:00" }]);
    expect(week.Monday).toEqual({ open: true, from: "08:00", to: "16:30" });
    expect(week.Tuesday).toEqual({ open: false, from: "09:00", to: "17:00" });
  });

  it("closing keeps the times for reopening; a new time opens the day; closed days are written without times", () => {
    let week = weekFromService([{ day_of_week: "Friday", closed_all_day: false, from_time: "10:00", to_time: "14:00" }]);
    week = applyDayChange(week, "Friday", { closed: true });
    expect(weekToService(week).find((d) => d.day_of_week === "Friday")).toEqual({ day_of_week: "Friday", closed_all_day: true, from_time: null, to_time: null });
    week = applyDayChange(week, "Friday", { closed: false });
    expect(week.Friday).toEqual({ open: true, from: "10:00", to: "14:00" });
    week = applyDayChange(week, "Sunday", { to: "12:00" });
    expect(week.Sunday).toEqual({ open: true, from: "09:00", to: "12:00" });
    expect(weekToService(week)).toHaveLength(7);
  });

  it("an open day closing before it opens is invalid", () => {
    const week = applyDayChange(weekFromService([]), "Monday", { from: "18:00" });
    expect(weekIsValid(week)).toBe(false);
    expect(weekIsValid(applyDayChange(week, "Monday", { to: "20:00" }))).toBe(true);
  });

  it("offers 48 half-hour choices", () => {
    expect(TIME_CHOICES).toHaveLength(48);
    expect([TIME_CHOICES[0], TIME_CHOICES[19], TIME_CHOICES[47]]).toEqual(["00:00", "09:30", "23:30"]);
  });
});

describe("timezone filter", () => {
  const zones = [
    { id: "1", name: "Eastern Time", utc_offset: "-05:00", timezone_identifier: "America/New_York" },
    { id: "2", name: "Pakistan", utc_offset: "+05:00", timezone_identifier: "Asia/Karachi" },
    { id: "3", name: "India", utc_offset: "+05:30", timezone_identifier: "Asia/Kolkata" },
  ];
  it.each([
    ["", "Eastern Time", ["1", "2", "3"]],
    ["eastern time", "Eastern Time", ["1", "2", "3"]],
    ["+05", "Eastern Time", ["2", "3"]],
    ["kolkata", null, ["3"]],
    ["TIME", null, ["1"]],
  ])("%j (chosen %s)", (query, chosen, ids) => {
    expect(filterTimezones(zones, query, chosen).map((z) => z.id)).toEqual(ids);
  });
});
