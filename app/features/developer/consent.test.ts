import { describe, expect, it } from "vitest";
import { safeConsentPath } from "./consent";

describe("safeConsentPath", () => {
  it.each([
    ["/oauth/consent", "/oauth/consent"],
    ["/oauth/consent?client_id=app&scope=calls%20read", "/oauth/consent?client_id=app&scope=calls%20read"],
    ["/oauth/consent?x=1#fragment", "/oauth/consent?x=1"],
  ])("accepts %s", (next, expected) => {
    expect(safeConsentPath(next)).toBe(expected);
  });

  it.each([
    [null],
    [""],
    ["/"],
    ["/settings"],
    ["/oauth/consentx"],
    ["/oauth/consent/"],
    ["/oauth/consent/../../login"],
    ["/oauth/consent\\..\\evil"],
    ["/oauth/consent%2F..%2Fevil"],
    ["https://evil.test/oauth/consent"],
    ["//evil.test/oauth/consent"],
  ])("refuses %s", (next) => {
    expect(safeConsentPath(next)).toBeNull();
  });
});
