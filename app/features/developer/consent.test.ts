import { describe, expect, it } from "vitest";
import { safeConsentPath, safeRedirectUrl } from "./consent";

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

describe("safeRedirectUrl", () => {
  it.each([
    ["https://app.example.com/cb?code=1", "https://app.example.com/cb?code=1"],
    ["http://127.0.0.1:8080/cb", "http://127.0.0.1:8080/cb"],
    ["http://127.9.0.1/cb", "http://127.9.0.1/cb"],
    ["http://[::1]/cb", "http://[::1]/cb"],
    ["http://localhost:5000/cb", "http://localhost:5000/cb"],
  ])("opens %s", (url, expected) => {
    expect(safeRedirectUrl(url)).toBe(expected);
  });

  it.each([
    // The approval code would cross the network in clear.
    ["http://example.test/cb"],
    ["http://127.0.0.1.example.test/cb"],
    ["http://localhost.example.test/cb"],
    ["myapp://cb"],
    ["javascript:alert(1)"],
    ["data:text/html,hi"],
    ["junk"],
    [""],
    [null],
  ])("refuses %s", (url) => {
    expect(safeRedirectUrl(url)).toBeNull();
  });
});
