import { afterEach, describe, expect, it, vi } from "vitest";
import { countryOfNumber, dialRegion, displayNumber, formatAsYouType, localeRegion, toE164 } from "./phoneNumbers";

const withLocale = (language: string) => vi.spyOn(navigator, "language", "get").mockReturnValue(language);
afterEach(() => vi.restoreAllMocks());

describe("formatAsYouType", () => {
  it.each([
    ["", "US", ""],
    ["*67", "US", "*67"],
    ["#31#2015550123", "US", "#31#2015550123"],
    ["2015550123", "US", "(201) 555-0123"],
    ["2015550123", null, "(201) 555-0123"],
    ["+442071838750", null, "+44 20 7183 8750"],
    ["07400123456", "GB", "07400 123456"],
    ["201", "US", "(201)"],
  ])("%j in %j → %j", (value, region, formatted) => expect(formatAsYouType(value, region)).toBe(formatted));
});

describe("toE164", () => {
  it.each([
    ["GB mobile written nationally, user in GB", "07400 123456", { userRegion: "gb" }, "+447400123456"],
    ["international text needs no region", "+1 201-555-0123", {}, "+12015550123"],
    ["country code before user region", "020 7183 8750", { countryCode: "GB", userRegion: "US" }, "+442071838750"],
    ["falls through to the user region", "(201) 555-0123", { countryCode: "FR", userRegion: "US" }, "+12015550123"],
    ["two digits", "12", { userRegion: "US" }, null],
    ["empty", "", { userRegion: "US" }, null],
    ["invalid in every context", "555", { countryCode: "US", userRegion: "GB" }, null],
    // Without any region a national number is refused rather than read as some guessed country's.
    ["national number with no region", "2015550123", {}, null],
    ["unknown regions are ignored", "2015550123", { countryCode: "ZZ", userRegion: "" }, null],
  ])("%s", (_label, text, options, expected) => expect(toE164(text, options)).toBe(expected));
});

describe("countryOfNumber and dialRegion", () => {
  it.each([
    ["+447400123456", "GB"],
    ["+12015550123", "US"],
    ["+1555", "US"],
    ["garbage", null],
    ["", null],
  ])("%j → %j", (e164, iso) => expect(countryOfNumber(e164)).toBe(iso));

  it("prefers the line's country to the user's region", () => {
    expect(dialRegion({ fromLine: "+447400123456", userRegion: "US" })).toBe("GB");
    expect(dialRegion({ fromLine: null, userRegion: "US" })).toBe("US");
    expect(dialRegion({})).toBeNull();
  });
});

describe("localeRegion", () => {
  it.each([
    ["en-GB", "GB"],
    ["en-us", "US"],
    ["en", null],
    ["zh-Hans-CN", "CN"],
    ["zh-Hant-TW", "TW"],
    ["sr-Latn-rs", "RS"],
    ["de-DE-u-co-phonebk", "DE"],
    ["es-419", null],
    ["not a locale", null],
    ["", null],
  ])("%s → %j", (language, region) => {
    withLocale(language);
    expect(localeRegion()).toBe(region);
  });
});

describe("displayNumber", () => {
  it.each([
    ["en-GB", "+442071838750", "020 7183 8750"],
    ["en-US", "+442071838750", "+44 20 7183 8750"],
    ["en-US", "+12015550123", "(201) 555-0123"],
    ["en-GB", "+12015550123", "+1 201 555 0123"],
    ["en-GB", "02071838750", "020 7183 8750"],
    ["en-US", "not a number", "not a number"],
    ["en-US", "", ""],
  ])("for %s: %j → %j", (language, e164, shown) => {
    withLocale(language);
    expect(displayNumber(e164)).toBe(shown);
  });
});
