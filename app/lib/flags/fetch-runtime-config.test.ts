import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureApiClient } from "../api/config";
import { FETCH_FAILED_MESSAGE, fetchRuntimeConfig, readFlagValues } from "./fetch-runtime-config";

let body: unknown;

beforeEach(() => {
  configureApiClient({ baseUrl: "https://api.example.test", appVersion: "0.3.62" });
  vi.stubGlobal(
    "fetch",
    vi.fn(async () => new Response(JSON.stringify(body), { headers: { "Content-Type": "application/json" } })),
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
});

const request = { appVersion: "0.3.62", clientType: "web", signedIn: true, prepare: () => {} };

describe("reading a configuration answer", () => {
  it.each<[string, unknown, object]>([
    ["a flag map", { enable_ask: true, enable_inbox: false }, { enable_ask: true, enable_inbox: false }],
    ["a map wrapped as config", { config: { enable_ask: true }, version: 3 }, { enable_ask: true }],
    ["unknown names dropped", { enable_ask: true, not_a_flag: true }, { enable_ask: true }],
    ["non-boolean values dropped", { enable_ask: "yes", enable_inbox: 1, enable_roles: true }, { enable_roles: true }],
    ["a list read as nothing", [true], {}],
  ])("%s", (_, data, expected) => {
    expect(readFlagValues(data)).toEqual(expected);
  });

  it.each<[string, unknown, string]>([
    ["a failure with a message", { success: false, message: "Config offline" }, "Config offline"],
    ["a failure without a message", { success: false }, FETCH_FAILED_MESSAGE],
    ["success without data", { success: true }, FETCH_FAILED_MESSAGE],
    ["success with null data", { success: true, data: null, message: "" }, FETCH_FAILED_MESSAGE],
  ])("fails on %s", async (_, answer, message) => {
    body = answer;
    await expect(fetchRuntimeConfig(request)).rejects.toThrow(message);
  });

  it("waits for the client to be prepared before sending", async () => {
    body = { success: true, data: { enable_ask: true } };
    const order: string[] = [];
    vi.mocked(fetch).mockImplementationOnce(async () => {
      order.push("fetch");
      return new Response(JSON.stringify(body), { headers: { "Content-Type": "application/json" } });
    });
    const prepare = async () => {
      await Promise.resolve();
      order.push("prepare");
    };
    await expect(fetchRuntimeConfig({ ...request, prepare })).resolves.toEqual({ enable_ask: true });
    expect(order).toEqual(["prepare", "fetch"]);
  });
});
