import { describe, expect, it } from "vitest";
import { countries } from "../../../ui/inputs/countries";
import { buttonDisabled, buttonMode, capabilityQuery, complianceNotice, isIncluded, nextChargeDate, suggestedCountries, type ButtonInput } from "./model";

const base: ButtonInput = { checkLoading: false, mode: "self-serve", gate: "clear", hasCard: true, included: false };

describe("buying a number", () => {
  it.each([
    ["the check loading", { checkLoading: true, gate: "blocked" }, "checking"],
    ["self-serve, blocked", { gate: "blocked", hasCard: false }, "continue"],
    ["self-serve, waiting", { gate: "waiting" }, "in-review"],
    ["concierge, blocked, no card", { mode: "concierge", gate: "blocked", hasCard: false }, "add-card"],
    ["no card, priced", { hasCard: false }, "add-card"],
    ["no card, included", { hasCard: false, included: true }, "buy"],
    ["a card", {}, "buy"],
    ["mode off, unknown gate", { mode: "off", gate: "unknown" }, "buy"],
  ] as const)("button with %s: %s", (_name, more, mode) => {
    expect(buttonMode({ ...base, ...more })).toBe(mode);
  });

  it.each([
    ["nothing selected", { selected: false }, true],
    ["checking", { buttonMode: "checking" }, true],
    ["in review", { buttonMode: "in-review" }, true],
    ["the card page opening", { buttonMode: "add-card", openingCard: true }, true],
    ["buying", { buying: true }, true],
    ["buy without a card, not included", { hasCard: false }, true],
    ["buy without a card, included", { hasCard: false, included: true }, false],
    ["add card", { buttonMode: "add-card", hasCard: false }, false],
    ["continue", { buttonMode: "continue" }, false],
  ] as const)("disabled with %s: %s", (_name, more, disabled) => {
    expect(buttonDisabled({ selected: true, buttonMode: "buy", openingCard: false, buying: false, hasCard: true, included: false, ...more })).toBe(disabled);
  });

  it.each([
    ["concierge, waiting", { mode: "concierge", gate: "waiting" }, "United Kingdom asks who a number belongs to. We'll email you for it — the number is yours today, and takes calls once we have checked what you send."],
    ["self-serve, two open", { gate: "blocked", outstanding: 2 }, "United Kingdom asks who a number belongs to before it can be yours — 2 things to provide."],
    ["self-serve, one open", { gate: "blocked", outstanding: 1, country: "This country" }, "This country asks who a number belongs to before it can be yours — 1 thing to provide."],
    ["self-serve, waiting", { gate: "waiting" }, "Everything United Kingdom asks for is with a reviewer. There is nothing for you to do, and nothing that will hurry it."],
    ["no notice, no card", { buttonMode: "add-card" }, "No card on file. Add one to buy this number."],
    ["off", { mode: "off", gate: "blocked" }, null],
  ] as const)("notice %s", (_name, more, text) => {
    const notice = complianceNotice({ mode: "self-serve", gate: "clear", outstanding: 0, country: "United Kingdom", buttonMode: "buy", ...more });
    expect(notice?.text ?? null).toBe(text);
  });

  it("includes a number of the included country while some are left", () => {
    expect(isIncluded("GB", { country: "gb", remaining: 1 })).toBe(true);
    expect(isIncluded("US", { country: "GB", remaining: 1 })).toBe(false);
    expect(isIncluded("GB", { country: "GB", remaining: 0 })).toBe(false);
    expect(isIncluded("GB", null)).toBe(false);
  });

  it("matches suggestions by dial code and name, else by dial code, dropping the rest", () => {
    const found = suggestedCountries(
      [
        { country_code: "+1", country_name: "Canada" },
        { country_code: "+44", country_name: "Britain" },
        { country_code: "+999", country_name: "Nowhere" },
        { country_code: "+1", country_name: "United States" },
      ],
      countries,
    );
    expect(found.map((c) => c.iso)).toEqual(["CA", "GB", "US"]);
  });

  it("asks for capabilities and dates the next charge", () => {
    expect(["call", "sms", "both"].map((c) => capabilityQuery(c as "call"))).toEqual(["call", "sms", "call,sms"]);
    expect(nextChargeDate("2026-03-10T12:00:00Z", "en-GB")).toBe("9 Apr");
  });
});
