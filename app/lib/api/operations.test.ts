import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import api from "../../../tools/api/operations.json";
import { configureApiClient, setApiToken } from "./config";
import { ApiError } from "./errors";
import * as operations from "./operations";

interface Operation {
  name: string;
  method: string;
  path: string;
  query: string[];
  body: string | null;
  errors: Record<string, string>;
  token: boolean;
}

const list = api.operations as unknown as Operation[];
const BASE = "https://api.example.test";

type Fn = (...args: unknown[]) => PromiseLike<unknown>;

function callOf(op: Operation) {
  const placeholders = [...op.path.matchAll(/\{([^}]+)\}/g)].map((m) => m[1]!);
  // A "/" in each value shows it stays inside its own path segment.
  const pathArgs = placeholders.map((key) => `${key}-v/1`);
  const queryArgs = op.query.map((key) => `${key}-q`);
  const body = op.body === "json" ? { probe: op.name } : undefined;
  const args = [...pathArgs, ...queryArgs, ...(body ? [body] : [])];
  let url = op.path;
  placeholders.forEach((key, i) => (url = url.replace(`{${key}}`, encodeURIComponent(pathArgs[i]!))));
  const query = op.query.map((key) => `${encodeURIComponent(key)}=${encodeURIComponent(`${key}-q`)}`).join("&");
  return { args, url: BASE + url + (query ? `?${query}` : ""), body };
}

const fetchMock = vi.fn();

beforeAll(() => {
  configureApiClient({ baseUrl: BASE, appVersion: "0.3.62" });
  setApiToken("tok");
  vi.stubGlobal("fetch", fetchMock);
});

afterAll(() => {
  setApiToken(undefined);
  vi.unstubAllGlobals();
});

beforeEach(() => {
  fetchMock.mockReset();
});

function answer(status: number) {
  return new Response(JSON.stringify({ success: status === 200 }), { status, headers: { "Content-Type": "application/json" } });
}

describe("generated operations", () => {
  it("holds 224 operations, one function each", () => {
    expect(list).toHaveLength(224);
    expect(new Set(list.map((op) => op.name)).size).toBe(224);
    const exported = Object.keys(operations).filter((k) => typeof (operations as Record<string, unknown>)[k] === "function");
    expect(exported.sort()).toEqual(list.map((op) => op.name).sort());
  });

  it.each(list.map((op) => [op.name, op] as const))("%s sends its request and maps its status texts", async (_, op) => {
    const fn = (operations as unknown as Record<string, Fn>)[op.name]!;
    const { args, url, body } = callOf(op);

    fetchMock.mockResolvedValueOnce(answer(200));
    await expect(fn(...args)).resolves.toEqual({ success: true });
    const [sentUrl, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    const headers = new Headers(init.headers);
    expect(init.method).toBe(op.method);
    expect(sentUrl).toBe(url);
    expect(init.body).toBe(body === undefined ? undefined : JSON.stringify(body));
    expect(headers.get("Content-Type")).toBe(body === undefined ? null : "application/json");
    expect(headers.get("Authorization")).toBe(op.token ? "Bearer tok" : null);
    expect(headers.get("X-App-Version")).toBe("0.3.62");

    for (const [status, text] of Object.entries(op.errors)) {
      fetchMock.mockResolvedValueOnce(answer(Number(status)));
      const error = await fn(...args).then(
        () => null,
        (e: unknown) => e,
      );
      expect(error).toBeInstanceOf(ApiError);
      expect(error).toMatchObject({ status: Number(status), message: text });
    }
  });

  it("reads the public runtime configuration without the token", async () => {
    fetchMock.mockResolvedValueOnce(answer(200));
    await operations.publicHandler("0.3.62", "web");
    const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    expect(url).toBe(`${BASE}/runtime-config/public?app_version=0.3.62&client_type=web`);
    expect(new Headers(init.headers).has("Authorization")).toBe(false);
  });

  it.each([
    ["removeMessageReaction", `${BASE}/conversations/messages/m1/reactions`],
    ["removeReaction", `${BASE}/phone-numbers/m1/reactions`],
  ])("%s sends its JSON body with DELETE", async (name, url) => {
    fetchMock.mockResolvedValueOnce(answer(200));
    await (operations as unknown as Record<string, Fn>)[name]!("m1", { emoji: "👍" });
    const [sentUrl, init] = fetchMock.mock.calls[0] as [string, RequestInit];
    expect([sentUrl, init.method, init.body]).toEqual([url, "DELETE", '{"emoji":"👍"}']);
  });

  it("sends query values after the path values", async () => {
    fetchMock.mockResolvedValueOnce(answer(200));
    await operations.getCallQueueStats("q1", "2025-01-01", "2025-01-31", "Europe/Berlin");
    expect(fetchMock.mock.calls[0]![0]).toBe(`${BASE}/teams/call-queues/q1/stats?from=2025-01-01&to=2025-01-31&tz=Europe%2FBerlin`);
  });

  it("leaves out query values that are not given", async () => {
    fetchMock.mockResolvedValueOnce(answer(200));
    await operations.listTeamContacts(50);
    expect(fetchMock.mock.calls[0]![0]).toBe(`${BASE}/teams/contacts?length=50`);
  });

  it("gives only 500 for the runtime configuration and time zone reads", () => {
    for (const name of ["runtimeConfigHandler", "publicHandler", "timezonesHandler"]) {
      expect(list.find((o) => o.name === name)!.errors).toEqual({ 500: "Internal server error" });
    }
    expect(list.filter((o) => !o.token).map((o) => o.name)).toEqual(["publicHandler"]);
  });
});
