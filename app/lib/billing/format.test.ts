import { describe, expect, it } from "vitest";
import { formatBalanceAmount, formatBillingDate, formatCents, formatResetDate, formatUsd } from "./format";

describe("formatUsd", () => {
  it.each([
    [29, "$29"],
    [12.5, "$12.50"],
    [-3, "-$3"],
    [-12.5, "-$12.50"],
    [1200, "$1200"],
    [0, "$0"],
    ["49.90", "$49.90"],
    ["7", "$7"],
    ["", "—"],
    ["abc", "—"],
    [null, "—"],
    [undefined, "—"],
    [Number.NaN, "—"],
    // Rounding to the cent decides: never a negative zero, never ".00".
    [-0.001, "$0"],
    [-0.004, "$0"],
    ["-0.00", "$0"],
    [12.999, "$13"],
    ["13.00", "$13"],
    [12.995, "$13"],
    [0.005, "$0.01"],
    [-0.006, "-$0.01"],
  ])("%j → %s", (value, text) => expect(formatUsd(value)).toBe(text));
});

describe("formatCents", () => {
  it.each([
    [120000, "$1,200"],
    [1250, "$12.50"],
    [4900, "$49"],
    [58800, "$588"],
    [0, "$0"],
    [123456, "$1,234.56"],
    [-500, "-$5"],
  ])("%d → %s", (minor, text) => expect(formatCents(minor)).toBe(text));
});

describe("balance amounts", () => {
  it.each([
    [25, "$25.00"],
    [12.5, "$12.50"],
    [0, "$0.00"],
    [-3, "-$3.00"],
    [-0.001, "$0.00"],
    [1234.567, "$1234.57"],
  ])("%d → %s", (value, text) => expect(formatBalanceAmount(value)).toBe(text));
});

describe("billing dates", () => {
  // Midnight UTC on March 5th is still March 4th west of Greenwich.
  const time = "2026-03-05T00:30:00Z";
  it.each([
    ["UTC", "March 5, 2026"],
    ["Pacific/Kiritimati", "March 5, 2026"],
    ["Asia/Tokyo", "March 5, 2026"],
    ["America/Los_Angeles", "March 4, 2026"],
    ["Pacific/Pago_Pago", "March 4, 2026"],
  ])("in %s", (zone, text) => expect(formatBillingDate(time, zone)).toBe(text));

  it("late on the last day of a month reads as the next month ahead of UTC", () => {
    expect(formatBillingDate("2026-03-31T20:00:00Z", "Pacific/Kiritimati")).toBe("April 1, 2026");
    expect(formatBillingDate("2026-03-31T20:00:00Z", "America/New_York")).toBe("March 31, 2026");
  });

  it.each([[undefined], [null], [""], ["not a date"], [{}]])("%j → —", (value) => expect(formatBillingDate(value)).toBe("—"));
});

describe("reset dates are days in UTC", () => {
  it.each([
    ["2026-04-01T00:00:00Z", "Apr 1"],
    ["2026-03-31T23:59:59Z", "Mar 31"],
    ["2026-12-01T00:00:00Z", "Dec 1"],
  ])("%s → %s", (iso, text) => expect(formatResetDate(new Date(iso))).toBe(text));
});
