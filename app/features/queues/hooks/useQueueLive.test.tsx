import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { act, renderHook } from "@testing-library/react";
import type { ReactNode } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CancelablePromise } from "../../../lib/api/cancelable-promise";

const api = vi.hoisted(() => ({ getCallQueueLive: vi.fn() }));
vi.mock("../../../lib/api", async (original) => ({ ...(await original<object>()), ...api }));

import { LIVE_POLL_MS, useQueueLive } from "./useQueueLive";

const snapshot = (from: string) => ({ success: true, data: { waiting: [{ call_log_id: `cl_${from}`, from_e164: from, waiting_seconds: 10 }], in_progress: [], agents: [] } });
const never = () => new CancelablePromise<never>(() => {});
const answered = (body: unknown) => new CancelablePromise((resolve) => resolve(body));

function wrapper({ children }: { children: ReactNode }) {
  return <QueryClientProvider client={new QueryClient()}>{children}</QueryClientProvider>;
}

describe("the live queue poll", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    api.getCallQueueLive.mockReset();
  });

  it("goes on after one poll is never answered, and says it is behind meanwhile", async () => {
    api.getCallQueueLive.mockImplementationOnce(() => answered(snapshot("+15550100001"))).mockImplementationOnce(never).mockImplementation(() => answered(snapshot("+15550100002")));
    const { result } = renderHook(() => useQueueLive("q_1"), { wrapper });
    await act(async () => void (await vi.advanceTimersByTimeAsync(0)));
    expect(result.current.waiting.map((w) => w.from)).toEqual(["+15550100001"]);
    // The second poll hangs; the caller it showed stays, marked as behind once the poll is given up.
    await act(async () => void (await vi.advanceTimersByTimeAsync(LIVE_POLL_MS)));
    expect(api.getCallQueueLive).toHaveBeenCalledTimes(2);
    expect(result.current.behind).toBe(false);
    await act(async () => void (await vi.advanceTimersByTimeAsync(LIVE_POLL_MS + 100)));
    expect(result.current.waiting.map((w) => w.from)).toEqual(["+15550100001"]);
    expect(result.current.behind).toBe(true);
    // The next poll is sent and answered.
    await act(async () => void (await vi.advanceTimersByTimeAsync(LIVE_POLL_MS)));
    expect(api.getCallQueueLive.mock.calls.length).toBeGreaterThanOrEqual(3);
    expect(result.current.waiting.map((w) => w.from)).toEqual(["+15550100002"]);
    expect(result.current.behind).toBe(false);
  });
});
