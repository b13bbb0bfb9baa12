import { describe, expect, it } from "vitest";
import { describePublish } from "./describePublish";

const names = (id: string) => ({ usr_sam: "Sam Teammate", usr_blank: "  " })[id] ?? null;
const now = new Date("2026-12-16T15:30:00Z");

describe("who published and when", () => {
  it.each([
    ["the signed-in user", "usr_demo", "You"],
    ["a known teammate", "usr_sam", "Sam Teammate"],
    ["a teammate without a name", "usr_blank", "A teammate"],
    ["someone not in the team list", "usr_gone", "A teammate"],
    ["nobody named", null, "Someone"],
  ])("names %s", (_name, by, who) => {
    expect(describePublish({ publishedBy: by, publishedAt: null }, "usr_demo", names, now).who).toBe(who);
  });

  it.each([
    // [published at, now, zone, locale, when]
    [null, now, "UTC", "en-US", "just now"],
    ["not a time", now, "UTC", "en-US", "just now"],
    ["2026-12-16T15:07:00Z", now, "UTC", "en-US", "at 3:07 pm"],
    ["2026-12-16T09:05:00Z", now, "UTC", "en-GB", "at 9:05 am"],
    ["2026-12-15T15:07:00Z", now, "UTC", "en-US", "on Dec 15 at 3:07 pm"],
    ["2026-12-15T15:07:00Z", now, "UTC", "en-GB", "on 15 Dec at 3:07 pm"],
    // 23:30 UTC and 00:10 the next day: two days in London, one west and one east of it.
    ["2026-12-16T23:30:00Z", new Date("2026-12-17T00:10:00Z"), "Europe/London", "en-GB", "on 16 Dec at 11:30 pm"],
    ["2026-12-16T23:30:00Z", new Date("2026-12-17T00:10:00Z"), "America/New_York", "en-US", "at 6:30 pm"],
    ["2026-12-16T23:30:00Z", new Date("2026-12-17T00:10:00Z"), "Asia/Tokyo", "en-GB", "at 8:30 am"],
    // The same day in UTC, the day before in New York.
    ["2026-12-16T01:00:00Z", new Date("2026-12-16T12:00:00Z"), "America/New_York", "en-US", "on Dec 15 at 8:00 pm"],
  ])("says %s seen at %s in %s (%s)", (publishedAt, at, timeZone, locale, when) => {
    expect(describePublish({ publishedBy: "usr_sam", publishedAt }, "usr_demo", names, at, { locale, timeZone }).when).toBe(when);
  });
});
