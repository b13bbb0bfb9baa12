import { describe, expect, it, vi } from "vitest";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { fetchRingStatus } from "./ringNode";

describe("the ring status call", () => {
  const answer = () => new Response(JSON.stringify({ data: { ring_status: "ended" } }));

  it.each([
    ["ring-1", "https://node.test/call-logs/ring-1/ack", "ended"],
    ["a/b", "https://node.test/call-logs/a%2Fb/ack", "ended"],
    ["..", null, undefined],
    [".", null, undefined],
  ])("ring id %j posts to %s", async (ringId, url, status) => {
    const fetch = vi.fn(async () => answer());
    const env = { timers: manualTimers(0), fetch: fetch as unknown as typeof globalThis.fetch };
    await expect(fetchRingStatus(env, "tok", { nodeUrl: "https://node.test/", ringId })).resolves.toBe(status);
    expect(fetch.mock.calls.map((call) => (call as unknown[])[0])).toEqual(url ? [url] : []);
  });
});
