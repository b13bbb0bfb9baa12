import { describe, expect, it } from "vitest";
import { isLoopbackHost, serviceAddressProblem } from "./build-settings-check";

describe("serviceAddressProblem", () => {
  it.each([
    ["unset", undefined],
    ["empty", "  "],
    ["the stand-in's default", "http://127.0.0.1:8787"],
    ["localhost", "http://localhost:8787/"],
    ["another loopback address", "http://127.10.0.3"],
    ["IPv6 loopback", "http://[::1]:8787"],
    ["a subdomain of localhost", "ws://api.localhost:9000"],
    ["https anywhere", "https://api.example.com"],
    ["wss anywhere", "wss://api.example.com/v1"],
    ["a path on the page's origin", "/api"],
  ])("accepts %s", (_name, value) => {
    expect(serviceAddressProblem(value)).toBeNull();
  });

  it.each([
    ["plain http to a host", "http://api.example.com", /plain http to api\.example\.com.*Use https:\/\/api\.example\.com$/],
    ["plain ws to a host", "ws://api.example.com/v1", /plain ws to api\.example\.com.*Use https:\/\/api\.example\.com\/v1$/],
    ["http to an outside address", "http://10.0.0.5:8787", /plain http to 10\.0\.0\.5/],
    ["a name that only starts like loopback", "http://127.0.0.1.example.com", /plain http/],
    ["localhost as a prefix of another name", "http://localhost.example.com", /plain http/],
    ["another scheme", "ftp://api.example.com", /uses ftp:/],
    ["not a URL", "api.example.com", /is not a URL/],
    ["a host without a scheme", "//api.example.com", /names a host without a scheme.*https:\/\/api\.example\.com$/],
    ["a host without a scheme, with a backslash", "/\\api.example.com/v1", /names a host without a scheme/],
    ["a host without a scheme, backslashes only", "\\\\api.example.com", /names a host without a scheme/],
  ])("refuses %s", (_name, value, message) => {
    expect(serviceAddressProblem(value)).toMatch(message);
  });
});

describe("isLoopbackHost", () => {
  it.each([
    ["127.0.0.1", true],
    ["127.255.255.254", true],
    ["LOCALHOST", true],
    ["localhost.", true],
    ["128.0.0.1", false],
    ["127.0.0.256", false],
    ["127.0.1", false],
  ])("%s → %s", (host, loopback) => {
    expect(isLoopbackHost(host)).toBe(loopback);
  });
});
