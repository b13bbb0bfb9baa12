import { afterEach, describe, expect, it } from "vitest";
import { apiConfig, configureApiClient, getApiToken, setApiToken } from "./config";

afterEach(() => {
  setApiToken(undefined);
});

describe("client configuration", () => {
  it("sets the base, version and app version header", () => {
    configureApiClient({ baseUrl: "https://api.example.test", appVersion: "0.3.62" });
    expect(apiConfig).toMatchObject({
      BASE: "https://api.example.test",
      VERSION: "0.1.0",
      WITH_CREDENTIALS: false,
      CREDENTIALS: "include",
      HEADERS: { "X-App-Version": "0.3.62" },
    });
  });

  it.each<[string, string | null | undefined, string | undefined]>([
    ["a token", "abc", "abc"],
    ["an empty token unsets it", "", undefined],
    ["null unsets it", null, undefined],
  ])("setApiToken: %s", (_, token, expected) => {
    setApiToken("before");
    setApiToken(token);
    expect(getApiToken()).toBe(expected);
    expect(apiConfig.TOKEN).toBe(expected);
  });

  it("getApiToken ignores a token resolver", () => {
    apiConfig.TOKEN = async () => "x";
    expect(getApiToken()).toBeUndefined();
  });
});
