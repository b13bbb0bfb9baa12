import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CancelError } from "./cancelable-promise";
import type { ApiConfig } from "./config";
import { REQUEST_DEADLINE_MS, RequestTimeoutError, TIMEOUT_MESSAGE, UPLOAD_DEADLINE_MS } from "./deadline";
import { ApiError, apiErrorMessage } from "./errors";
import { PathSegmentError } from "./path-segment";
import { buildUrl, encodeQuery, request } from "./request";
import type { ApiRequestOptions } from "./types";

function config(overrides: Partial<ApiConfig> = {}): ApiConfig {
  return {
    BASE: "https://api.example.test",
    VERSION: "0.1.0",
    WITH_CREDENTIALS: false,
    CREDENTIALS: "include",
    HEADERS: { "X-App-Version": "0.3.62" },
    ...overrides,
  };
}

function json(body: unknown, status = 200, statusText = "") {
  return new Response(JSON.stringify(body), { status, statusText, headers: { "Content-Type": "application/json" } });
}

let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  fetchMock = vi.fn(async () => json({ success: true }));
  vi.stubGlobal("fetch", fetchMock);
});

afterEach(() => {
  vi.unstubAllGlobals();
});

function sent(): { url: string; init: RequestInit; headers: Headers } {
  const [url, init] = fetchMock.mock.calls[0] as [string, RequestInit];
  return { url, init, headers: new Headers(init.headers) };
}

describe("request URL", () => {
  it.each<[string, string, ApiRequestOptions["path"], string]>([
    ["fills a placeholder", "/teams/call-queues/{call_queue_id}", { call_queue_id: "q1" }, "/teams/call-queues/q1"],
    ["keeps '/', '?' and '#' inside one segment", "/files/{name}", { name: "a/b?c#d" }, "/files/a%2Fb%3Fc%23d"],
    ["keeps a climbing id inside its segment", "/contacts/{id}", { id: "../../internal/admin/x?y=" }, "/contacts/..%2F..%2Finternal%2Fadmin%2Fx%3Fy%3D"],
    ["encodes spaces", "/files/{name}", { name: "a b" }, "/files/a%20b"],
    ["turns numbers to text", "/items/{id}", { id: 42 }, "/items/42"],
    ["leaves a missing placeholder literally", "/items/{id}/x/{other}", { id: "1" }, "/items/1/x/{other}"],
    ["replaces the api version", "/v{api-version}/ping", {}, "/v0.1.0/ping"],
  ])("%s", (_, url, path, expected) => {
    expect(buildUrl(config(), { method: "GET", url, path })).toBe(`https://api.example.test${expected}`);
  });

  it.each([
    ["..", "/v1/threads/{thread_id}/entries"],
    [".", "/v1/threads/{thread_id}/entries"],
  ])("refuses the path value %j before anything is sent", async (value, url) => {
    const options: ApiRequestOptions = { method: "GET", url, path: { thread_id: value } };
    expect(() => buildUrl(config(), options)).toThrow(PathSegmentError);
    await expect(request(options, config({ TOKEN: "tok" }))).rejects.toThrow(
      `The path value for {thread_id} cannot be "${value}": it would leave its place in the address`,
    );
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each<[string, ApiRequestOptions["query"], string]>([
    ["repeats the key for arrays", { tag: ["a", "b"] }, "?tag=a&tag=b"],
    ["nests objects in brackets", { filter: { kind: "x", deep: { y: 1 } } }, "?filter%5Bkind%5D=x&filter%5Bdeep%5D%5By%5D=1"],
    ["skips null and undefined", { a: null, b: undefined, c: 0, d: false }, "?c=0&d=false"],
    ["encodes keys and values", { "a&b": "c=d e" }, "?a%26b=c%3Dd%20e"],
    ["gives no '?' without pairs", { a: null }, ""],
  ])("query: %s", (_, query, expected) => {
    expect(encodeQuery(query ?? {})).toBe(expected);
  });
});

describe("request headers and body", () => {
  it.each<[string, Partial<ApiConfig>, ApiRequestOptions, Record<string, string | null>]>([
    [
      "defaults and configured headers",
      {},
      { method: "GET", url: "/x" },
      { Accept: "application/json", "X-App-Version": "0.3.62", Authorization: null, "Content-Type": null },
    ],
    [
      "the request's own headers win, a null drops the header",
      { HEADERS: { "X-App-Version": "0.3.62", Accept: "text/csv" } },
      { method: "GET", url: "/x", headers: { Accept: "text/plain", "X-App-Version": null, "X-Count": 3 } },
      { Accept: "text/plain", "X-App-Version": null, "X-Count": "3" },
    ],
    ["a bearer token", { TOKEN: "tok" }, { method: "GET", url: "/x" }, { Authorization: "Bearer tok" }],
    ["no bearer for an empty token", { TOKEN: "" }, { method: "GET", url: "/x" }, { Authorization: null }],
    ["a token from a resolver", { TOKEN: async () => "later" }, { method: "GET", url: "/x" }, { Authorization: "Bearer later" }],
    ["no token where the operation needs none", { TOKEN: "tok" }, { method: "GET", url: "/x", authenticated: false }, { Authorization: null }],
    [
      "JSON body content type",
      {},
      { method: "POST", url: "/x", body: { a: 1 }, mediaType: "application/json" },
      { "Content-Type": "application/json" },
    ],
    ["text body", {}, { method: "POST", url: "/x", body: "hi" }, { "Content-Type": "text/plain" }],
    ["other values as JSON", {}, { method: "POST", url: "/x", body: [1] }, { "Content-Type": "application/json" }],
  ])("%s", async (_, overrides, options, expected) => {
    await request(options, config(overrides));
    const { headers } = sent();
    for (const [name, value] of Object.entries(expected)) expect(headers.get(name)).toBe(value);
  });

  it("sends a JSON body with DELETE and no credentials", async () => {
    await request({ method: "DELETE", url: "/r", body: { emoji: "x" }, mediaType: "application/json" }, config());
    const { init } = sent();
    expect(init.method).toBe("DELETE");
    expect(init.body).toBe('{"emoji":"x"}');
    expect(init.credentials).toBeUndefined();
  });
});

describe("request answers", () => {
  const op: ApiRequestOptions = { method: "GET", url: "/phone-numbers/{id}", path: { id: "p1" }, errors: { 404: "Phone number not found" } };

  it("resolves 204 without a body", async () => {
    fetchMock.mockResolvedValueOnce(new Response(null, { status: 204 }));
    await expect(request(op, config())).resolves.toBeUndefined();
  });

  it("reads a non-JSON answer as text", async () => {
    fetchMock.mockResolvedValueOnce(new Response("plain", { status: 200, headers: { "Content-Type": "text/plain" } }));
    await expect(request(op, config())).resolves.toBe("plain");
  });

  it("reads problem+json as JSON", async () => {
    fetchMock.mockResolvedValueOnce(
      new Response('{"a":1}', { status: 200, headers: { "Content-Type": "Application/Problem+JSON; charset=utf-8" } }),
    );
    await expect(request(op, config())).resolves.toEqual({ a: 1 });
  });

  it("counts a body that cannot be read as absent and logs it", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    fetchMock.mockResolvedValueOnce(new Response("{broken", { status: 200, headers: { "Content-Type": "application/json" } }));
    await expect(request(op, config())).resolves.toBeUndefined();
    expect(error).toHaveBeenCalledTimes(1);
    error.mockRestore();
  });

  it("resolves a 200 that says success false", async () => {
    fetchMock.mockResolvedValueOnce(json({ success: false, message: "no" }));
    await expect(request(op, config())).resolves.toEqual({ success: false, message: "no" });
  });

  it("rejects with the operation's text for its status, and the first detail wins for the user", async () => {
    fetchMock.mockResolvedValueOnce(json({ success: false }, 404, "Not Found"));
    const error = await request(op, config()).then(
      () => null,
      (e: unknown) => e,
    );
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({
      name: "ApiError",
      message: "Phone number not found",
      status: 404,
      statusText: "Not Found",
      url: "https://api.example.test/phone-numbers/p1",
      body: { success: false },
      request: op,
    });
    expect(apiErrorMessage(error)).toBe("Phone number not found");

    fetchMock.mockResolvedValueOnce(json({ success: false, errors: [{ code: "x", detail: "Number p1 is gone" }] }, 404));
    const withDetail = await request(op, config()).catch((e: unknown) => e);
    expect((withDetail as ApiError).message).toBe("Phone number not found");
    expect(apiErrorMessage(withDetail)).toBe("Number p1 is gone");
  });

  it.each([
    [400, "Bad Request"],
    [503, "Service Unavailable"],
  ])("uses the default text for %i", async (status, text) => {
    fetchMock.mockResolvedValueOnce(json({}, status));
    await expect(request(op, config())).rejects.toMatchObject({ message: text, status });
  });

  it("gives the generic text for a status without one", async () => {
    fetchMock.mockResolvedValueOnce(json({ oops: true }, 418, "I'm a teapot"));
    await expect(request(op, config())).rejects.toMatchObject({
      status: 418,
      message: `Generic Error: status: 418; status text: I'm a teapot; body: {\n  "oops": true\n}`,
    });
    fetchMock.mockResolvedValueOnce(new Response(null, { status: 418 }));
    await expect(request(op, config())).rejects.toMatchObject({
      message: `Generic Error: status: 418; status text: unknown; body: ""`,
    });
  });

  it("passes a network failure through, with no text for a screen", async () => {
    fetchMock.mockRejectedValueOnce(new TypeError("Failed to fetch"));
    const error = await request(op, config()).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(TypeError);
    expect(apiErrorMessage(error)).toBeNull();
  });

  it.each<[string, () => Response, string | null]>([
    ["a gateway's 413 page", () => new Response("<html>Payload Too Large</html>", { status: 413, statusText: "Payload Too Large", headers: { "Content-Type": "text/html" } }), null],
    ["a 502 page", () => new Response("<html>Bad Gateway</html>", { status: 502, statusText: "Bad Gateway", headers: { "Content-Type": "text/html" } }), null],
    ["the service's error list on a 413", () => json({ errors: [{ detail: "Pictures are limited to 5 MB" }] }, 413), "Pictures are limited to 5 MB"],
  ])("a screen gets no transport text from %s", async (_, answer, shown) => {
    fetchMock.mockResolvedValueOnce(answer());
    const error = await request(op, config()).catch((e: unknown) => e);
    expect(apiErrorMessage(error)).toBe(shown);
  });
});

describe("cancelling a request", () => {
  it("aborts the fetch and rejects with CancelError", async () => {
    let signal: AbortSignal | undefined;
    fetchMock.mockImplementationOnce(
      (_url: string, init: RequestInit) =>
        new Promise((_, reject) => {
          signal = init.signal ?? undefined;
          signal?.addEventListener("abort", () => reject(new DOMException("aborted", "AbortError")));
        }),
    );
    const pending = request({ method: "GET", url: "/slow" }, config());
    await vi.waitFor(() => expect(signal).toBeDefined());
    pending.cancel();
    expect(signal?.aborted).toBe(true);
    expect(pending.isCancelled).toBe(true);
    const error = await pending.then(
      () => null,
      (e: unknown) => e,
    );
    expect(error).toBeInstanceOf(CancelError);
    expect(error).toMatchObject({ name: "CancelError", message: "Request aborted", isCancelled: true });
  });

  it("sends nothing when cancelled before the fetch", async () => {
    const pending = request({ method: "GET", url: "/x" }, config({ TOKEN: async () => "t" }));
    pending.cancel();
    await expect(pending).rejects.toBeInstanceOf(CancelError);
    await Promise.resolve();
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it("does nothing once settled", async () => {
    const done = request({ method: "GET", url: "/x" }, config());
    await expect(done).resolves.toEqual({ success: true });
    done.cancel();
    expect(done.isCancelled).toBe(false);
    await expect(done).resolves.toEqual({ success: true });
  });
});

describe("the request deadline", () => {
  // A service that never answers: the fetch settles only when aborted.
  const neverAnswers = () =>
    fetchMock.mockImplementation(
      (_url: string, init: RequestInit) =>
        new Promise((_resolve, reject) => init.signal?.addEventListener("abort", () => reject(new DOMException("Aborted", "AbortError")))),
    );

  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each<[string, ApiRequestOptions, number]>([
    ["a read", { method: "GET", url: "/x" }, REQUEST_DEADLINE_MS],
    ["a small write", { method: "POST", url: "/x", body: { a: 1 } }, REQUEST_DEADLINE_MS],
    ["a large upload", { method: "POST", url: "/x", body: { data: "A".repeat(2_000_000) } }, UPLOAD_DEADLINE_MS],
    ["its own deadline", { method: "GET", url: "/x", deadlineMs: 5000 }, 5000],
  ])("%s that is never answered fails with a timeout at its deadline and aborts the fetch", async (_name, options, deadline) => {
    neverAnswers();
    const outcome = request(options, config()).then(
      () => "resolved",
      (e: unknown) => e,
    );
    await vi.advanceTimersByTimeAsync(deadline - 1);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    const signal = sent().init.signal!;
    expect(signal.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    const error = await outcome;
    expect(error).toBeInstanceOf(RequestTimeoutError);
    expect((error as RequestTimeoutError).deadlineMs).toBe(deadline);
    expect(apiErrorMessage(error)).toBe(TIMEOUT_MESSAGE);
    expect(signal.aborted).toBe(true);
  });

  it("an answer in time clears the deadline; a late timer changes nothing", async () => {
    const promise = request({ method: "GET", url: "/x" }, config());
    await expect(promise).resolves.toEqual({ success: true });
    expect(vi.getTimerCount()).toBe(0);
  });

  it("an answer whose body never finishes also times out", async () => {
    fetchMock.mockImplementation(async (_url: string, init: RequestInit) => {
      const stream = new ReadableStream({ start: (c) => init.signal?.addEventListener("abort", () => c.error(new DOMException("Aborted", "AbortError"))) });
      return new Response(stream, { status: 200, headers: { "Content-Type": "application/json" } });
    });
    const outcome = request({ method: "GET", url: "/x" }, config()).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(REQUEST_DEADLINE_MS);
    expect(await outcome).toBeInstanceOf(RequestTimeoutError);
  });
});
