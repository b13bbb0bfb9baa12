import { describe, expect, it } from "vitest";
import { shellBaseUrl } from "./base-url";

describe("base URL handed to the shell", () => {
  it.each([
    ["https://api.example.test", "https://api.example.test"],
    ["https://api.example.test///", "https://api.example.test"],
    ["http://127.0.0.1:8787/", "http://127.0.0.1:8787"],
    ["https://api.example.test/v1/", "https://api.example.test/v1"],
    ["/api", "https://app.example.test"],
    ["", "https://app.example.test"],
    ["ftp://x", "https://app.example.test"],
  ])("%j gives %s", (base, expected) => {
    expect(shellBaseUrl(base, "https://app.example.test")).toBe(expected);
  });

  it("falls back to the page's own origin", () => {
    expect(shellBaseUrl("relative")).toBe(window.location.origin);
  });
});
