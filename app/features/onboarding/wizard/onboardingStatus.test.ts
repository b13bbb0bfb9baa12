import { describe, expect, it } from "vitest";
import { phoneForCountry, stepDue, SUPPORTED_COUNTRIES, type OnboardingStatus } from "./onboardingStatus";

const base: OnboardingStatus = { usage_type: "business", phone_verification_required: true, phone_verified: true, documents: "not_asked", owed_a_number: false };

describe("the step due", () => {
  it.each<[string, OnboardingStatus, string]>([
    ["no usage type yet", { ...base, usage_type: null }, "about-you"],
    ["no usage type comes before everything", { usage_type: null, phone_verification_required: true, documents: "owed", owed_a_number: true }, "about-you"],
    ["an unverified owner's phone", { ...base, phone_verified: false }, "verify-phone"],
    ["a phone nobody asks to verify", { ...base, phone_verification_required: false, phone_verified: false }, "all-set"],
    ["documents owed", { ...base, documents: "owed", owed_a_number: true }, "documents"],
    ["documents in review", { ...base, documents: "in_review", owed_a_number: true }, "in-review"],
    ["documents waived, a number owed", { ...base, documents: "waived", owed_a_number: true }, "choose-number"],
    ["documents approved, a number owed", { ...base, documents: "approved", owed_a_number: true }, "choose-number"],
    ["nothing left", base, "all-set"],
  ])("%s → %s", (_name, status, step) => {
    expect(stepDue(status)).toBe(step);
  });
});

describe("a phone number for the company's country", () => {
  it.each([
    ["a GB mobile", "07400 123456", "GB", "+447400123456"],
    ["a GB mobile with its prefix", "+44 7400 123456", "GB", "+447400123456"],
    ["a US number under a fixed GB", "+1 212 555 0123", "GB", null],
    ["a US number typed without prefix under GB", "212 555 0123", "GB", null],
    ["a Kenyan mobile", "0712 345678", "KE", "+254712345678"],
    ["too short", "0770", "GB", null],
    ["no country", "07400 123456", "", null],
  ])("%s", (_name, typed, iso, e164) => {
    expect(phoneForCountry(typed, iso)).toBe(e164);
  });
});

it("lists the supported countries by English name", () => {
  expect(SUPPORTED_COUNTRIES.map((c) => c.name)).toEqual(["Ghana", "Kenya", "Nigeria", "South Africa", "United Kingdom"]);
});
