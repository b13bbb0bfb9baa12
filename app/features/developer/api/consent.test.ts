import { describe, expect, it, vi } from "vitest";
import { approveConsent, consentQuery, fetchConsentDetails } from "./consent";

const answer = (status: number, body: unknown) => vi.fn(async () => new Response(body === undefined ? "not json" : JSON.stringify(body), { status }));

describe("consent requests", () => {
  it("reads the query's values, empty when absent, the challenge method S256 unless given", () => {
    expect(consentQuery(new URLSearchParams("client_id=a&scope=x+y"))).toEqual({ client_id: "a", redirect_uri: "", scope: "x y", state: "", code_challenge: "", code_challenge_method: "S256", resource: "" });
    expect(consentQuery(new URLSearchParams("code_challenge_method=plain")).code_challenge_method).toBe("plain");
  });

  it("asks for the details with the three values and the bearer token", async () => {
    localStorage.setItem("quillmere-auth-token", "tok_1");
    const fetcher = answer(200, { client_name: "A" });
    await fetchConsentDetails(consentQuery(new URLSearchParams("client_id=a&redirect_uri=https://x/cb&scope=calls:read&state=s")), fetcher);
    const [url, init] = fetcher.mock.calls[0]! as unknown as [string, RequestInit];
    expect(new URL(url).pathname).toBe("/oauth/consent-details");
    expect(Object.fromEntries(new URL(url).searchParams)).toEqual({ client_id: "a", redirect_uri: "https://x/cb", scope: "calls:read" });
    expect(init.headers).toMatchObject({ Authorization: "Bearer tok_1", "Content-Type": "application/json" });
    localStorage.clear();
  });

  it.each([
    ["the body's error.message", { error: { message: "Unknown app" }, message: "other" }, "Unknown app"],
    ["else its message", { message: "Bad request" }, "Bad request"],
    ["else a fixed text", {}, "The request failed."],
    ["a body that is not JSON", undefined, "The request failed."],
  ])("a refusal fails with %s", async (_name, body, text) => {
    await expect(approveConsent(consentQuery(new URLSearchParams()), true, answer(400, body))).rejects.toThrow(text);
  });
});
