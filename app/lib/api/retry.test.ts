import { QueryClient } from "@tanstack/react-query";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ApiError } from "./errors";
import { retryThrice, retryTwice, retryUnlessDenied } from "./retry";

function apiError(status: number) {
  return new ApiError({ method: "GET", url: "/x" }, { url: "u", status, statusText: "", body: undefined }, "x");
}

describe("retryUnlessDenied", () => {
  it.each<[string, (n: number, e: unknown) => boolean, number, unknown, boolean]>([
    ["401 never", retryThrice, 0, apiError(401), false],
    ["403 never", retryTwice, 0, apiError(403), false],
    ["404 never", retryTwice, 0, apiError(404), false],
    ["a plain object with status 403", retryTwice, 0, { status: 403 }, false],
    ["500 below the maximum", retryTwice, 1, apiError(500), true],
    ["500 at the maximum", retryTwice, 2, apiError(500), false],
    ["a network error below three", retryThrice, 2, new TypeError("Failed to fetch"), true],
    ["a network error at three", retryThrice, 3, new TypeError("Failed to fetch"), false],
    ["the default maximum is three", retryUnlessDenied(), 2, apiError(502), true],
  ])("%s", (_, predicate, failures, error, expected) => {
    expect(predicate(failures, error)).toBe(expected);
  });
});

describe("retry predicates in the query client", () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    [403, 1],
    [500, 3],
  ])("a read failing with %i under retryTwice is tried %i time(s) in all", async (status, attempts) => {
    vi.useFakeTimers();
    const client = new QueryClient();
    const queryFn = vi.fn(async () => {
      throw apiError(status);
    });
    const result = client.fetchQuery({ queryKey: ["x", status], queryFn, retry: retryTwice }).catch((e: unknown) => e);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(await result).toMatchObject({ status });
    expect(queryFn).toHaveBeenCalledTimes(attempts);
    client.clear();
  });
});
