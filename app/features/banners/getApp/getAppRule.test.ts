import { describe, expect, it } from "vitest";
import { GET_APP_DISMISS_MS, getAppBannerPlatform, phonePlatform } from "./getAppRule";

const IPHONE = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148";
const IPAD = "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15";
const ANDROID = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120 Mobile Safari/537.36";
const DESKTOP = "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/120 Safari/537.36";
const DAY = 86_400_000;
const NOW = Date.UTC(2026, 5, 1, 12);

describe("the phone a user agent belongs to", () => {
  it.each([
    [IPHONE, "iphone"],
    [IPAD, "iphone"],
    ["Mozilla/5.0 (iPod touch; CPU iPhone OS 15_0)", "iphone"],
    [ANDROID, "android"],
    [DESKTOP, null],
  ])("%s → %s", (agent, platform) => {
    expect(phonePlatform(agent)).toBe(platform);
  });
});

describe("when the get-app banner shows", () => {
  const base = { flagOn: true, narrow: true, userAgent: ANDROID, dismissedAt: null, now: NOW };
  it.each([
    ["never dismissed", {}, "android"],
    ["on an iPhone", { userAgent: IPHONE }, "iphone"],
    ["dismissed 6 days ago", { dismissedAt: NOW - 6 * DAY }, null],
    ["dismissed just under a week ago", { dismissedAt: NOW - GET_APP_DISMISS_MS + 1 }, null],
    ["dismissed exactly a week ago", { dismissedAt: NOW - GET_APP_DISMISS_MS }, "android"],
    ["dismissed 8 days ago", { dismissedAt: NOW - 8 * DAY }, "android"],
    ["flag off", { flagOn: false }, null],
    ["wide window", { narrow: false }, null],
    ["desktop browser, narrow window", { userAgent: DESKTOP }, null],
  ])("%s", (_name, change, expected) => {
    expect(getAppBannerPlatform({ ...base, ...change })).toBe(expected);
  });
});
