import { describe, expect, it } from "vitest";
import { realtimeUrlFor, toRealtimeUrl } from "./url";

describe("realtimeUrlFor", () => {
  it.each([
    ["https with a path", "https://api.example.com/v1/", "wss://api.example.com/ws"],
    ["http keeps its own port", "http://api.example.com:8080", "ws://api.example.com:8080/ws"],
    ["https drops 443", "https://api.example.com:443/x", "wss://api.example.com/ws"],
    ["http drops 80", "http://127.0.0.1:80", "ws://127.0.0.1/ws"],
    ["https keeps 80", "https://h.example:80", "wss://h.example:80/ws"],
    ["query and fragment dropped", "https://h.example/a?token=x#y", "wss://h.example/ws"],
    ["relative base uses the page origin", "/api", "wss://app.example.org/ws"],
    ["no base uses the page origin", undefined, "wss://app.example.org/ws"],
  ])("%s", (_name, base, expected) => {
    expect(realtimeUrlFor(base, "https://app.example.org")).toBe(expected);
  });

  it("uses the page's own origin by default", () => {
    expect(realtimeUrlFor("/api")).toBe(`ws://${location.host}/ws`);
  });
});

describe("toRealtimeUrl", () => {
  it.each([
    ["wss://node.example/ws?x=1", "wss://node.example/ws?x=1"],
    ["ws://10.0.0.2:9000/custom", "ws://10.0.0.2:9000/custom"],
    ["https://node.example/path", "wss://node.example/ws"],
  ])("%s → %s", (input, expected) => {
    expect(toRealtimeUrl(input)).toBe(expected);
  });
});
