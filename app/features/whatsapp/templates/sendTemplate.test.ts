import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";
import { configureApiClient, setApiToken } from "../../../lib/api/config";
import { sendTemplate } from "./api";

const fetchMock = vi.fn();

beforeAll(() => {
  configureApiClient({ baseUrl: "https://api.example.test", appVersion: "0.3.62" });
  setApiToken("tok");
  vi.stubGlobal("fetch", fetchMock);
});

afterAll(() => {
  setApiToken(undefined);
  vi.unstubAllGlobals();
});

const answer = (status: number, body: unknown) => new Response(JSON.stringify(body), { status, headers: { "Content-Type": "application/json" } });
const fill = { variables: [], headerText: null, headerFileId: null, buttonUrlSuffix: null };

describe("a template send the service refuses", () => {
  it.each([
    ["502 without a detail", 502, { success: false }, "WhatsApp could not send it"],
    ["400 without a detail", 400, { success: false }, "That template could not be sent"],
    ["502 with the service's detail", 502, { success: false, errors: [{ code: "meta_down", detail: "Meta is down for maintenance" }] }, "Meta is down for maintenance"],
  ])("%s fails with its text", async (_, status, body, text) => {
    fetchMock.mockResolvedValueOnce(answer(status, body));
    await expect(sendTemplate("wa_1", "tpl_1", "15550100201", fill)).rejects.toThrow(text);
  });
});
