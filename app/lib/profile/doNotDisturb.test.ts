import { describe, expect, it } from "vitest";
import { dndOptions, isTimedOn, timedLabel, timedOptionKey } from "./doNotDisturb";

const now = new Date(2024, 5, 12, 15, 30); // Wednesday
const at = (d: number, h: number, mi = 0, s = 0, ms = 0) => new Date(2024, 5, d, h, mi, s, ms);

describe("do-not-disturb helpers", () => {
  it.each([
    ["none", null, false, "off", "Off"],
    ["unreadable", "soon", false, "off", "Off"],
    ["yesterday's end of day", at(11, 23, 59, 59, 999).toISOString(), false, "off", "Off"],
    ["a moment ago", at(12, 15, 29), false, "off", "Off"],
    ["today's end of day", at(12, 23, 59, 59, 999).toISOString(), true, "eod", "Until end of day"],
    ["later today", at(12, 17, 30), true, null, "Until 5:30 PM"],
    ["tomorrow", at(13, 9, 5), true, null, "Until tomorrow 9:05 AM"],
    ["tomorrow's end of day", at(13, 23, 59, 59, 999), true, null, "Until tomorrow 11:59 PM"],
    ["Friday", at(14, 8, 0), true, null, "Until Fri 8:00 AM"],
  ])("%s", (_label, until, on, key, label) => {
    expect(isTimedOn(until, now)).toBe(on);
    expect(timedOptionKey(until, now)).toBe(key);
    expect(timedLabel(until, now, "en-US")).toBe(label);
  });

  it("computes each option's end from now", () => {
    const ends = Object.fromEntries(dndOptions.map((o) => [o.actionKey, o.ends(now)?.getTime() ?? null]));
    expect(ends).toEqual({
      off: null,
      "2h": now.getTime() + 7_200_000,
      "5h": now.getTime() + 18_000_000,
      eod: at(12, 23, 59, 59, 999).getTime(),
    });
  });
});
