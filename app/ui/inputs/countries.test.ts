import { describe, expect, it } from "vitest";
import { countries, countryByIso, exampleNumber, filterCountries, flagClass } from "./countries";

describe("country list", () => {
  it("holds every region with its dial code, sorted by name", () => {
    expect(countries.length).toBeGreaterThan(240);
    expect(countryByIso("us")).toEqual({ iso: "US", name: "United States", dialCode: "+1" });
    expect(countryByIso("GB")).toEqual({ iso: "GB", name: "United Kingdom", dialCode: "+44" });
    const names = countries.map((c) => c.name);
    expect(names).toEqual([...names].sort((a, b) => a.localeCompare(b, "en")));
  });

  it.each([
    ["US", "fi fi-us"],
    ["AC", "fi fi-sh-ac"],
    ["TA", "fi fi-sh-ta"],
  ])("flag of %s", (iso, cls) => expect(flagClass(iso)).toBe(cls));

  it.each([
    ["US", "2015550123"],
    ["GB", "7400123456"],
    ["XX", null],
  ])("example number of %s", (iso, example) => expect(exampleNumber(iso)).toBe(example));

  it.each([
    ["king", ["United Kingdom"]],
    ["+44", ["Guernsey", "Isle of Man", "Jersey", "United Kingdom"]],
  ])("filter %j", (query, names) => expect(filterCountries(countries, query).map((c) => c.name)).toEqual(names));
});
