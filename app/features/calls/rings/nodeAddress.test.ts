import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { createCallingClient } from "../engine/callEngine";
import type { InboundRing } from "../engine/types";
import { captureConsole, fakePlatform, flush } from "../testing/fakes";
import { nodeAddressRefusal } from "./nodeAddress";
import { fetchRingStatus, probeRingLive, sendToRingNode } from "./ringNode";

let consoleLines: string[];
beforeEach(() => void (consoleLines = captureConsole()));
afterEach(() => vi.restoreAllMocks());

// [address, the scheme it is refused over, or null when the token may go there]
const ADDRESSES: Array<[string, string | null]> = [
  ["https://node.example.com", null],
  ["https://10.0.0.2:8443/base/", null],
  ["wss://node.example.com/ws", null],
  ["http://127.0.0.1:9000", null],
  ["http://127.255.10.3", null],
  ["http://127.1:9000", null],
  ["ws://127.0.0.1:9000/ws", null],
  ["http://localhost:8080", null],
  ["http://LOCALHOST", null],
  ["ws://[::1]:9000/ws", null],
  ["http://[0:0:0:0:0:0:0:1]", null],
  ["http://localhost.:8080", "http"],
  ["http://node.localhost", "http"],
  ["http://10.0.0.2:9000", "http"],
  ["ws://192.168.1.20/ws", "ws"],
  ["http://127.0.0.1.nip.io", "http"],
  ["http://128.0.0.1", "http"],
  ["http://[::2]", "http"],
  ["http://user:s3cret@10.0.0.2/?token=s3cret", "http"],
  ["ftp://127.0.0.1", "ftp"],
  ["not a url", "unreadable"],
];

describe("where the token may go", () => {
  it.each(ADDRESSES)("%s: refused over %s", (address, scheme) => {
    const refusal = nodeAddressRefusal(address);
    expect(refusal?.scheme ?? null).toBe(scheme);
    // The reason names the scheme only, never the address or what it carries.
    if (refusal) expect(refusal.reason).not.toMatch(/s3cret|10\.0\.0\.2|192\.168|nip\.io|localhost|127\./);
  });
});

const ring = (nodeUrl: string): InboundRing => ({
  ringId: "ring-1",
  callerName: "Ada",
  callerNumber: "+15550001111",
  nodeUrl,
  issuedAt: null,
  queue: null,
  context: null,
  legSetup: "while_ringing",
});

// Ring nodes are given as http(s) base URLs; their sockets are the ws(s) form of it.
const NODE_URLS: Array<[string, boolean]> = [
  ["https://node.example.com", true],
  ["https://10.0.0.2:8443/base/", true],
  ["http://127.0.0.1:9000", true],
  ["http://localhost:8080", true],
  ["http://[::1]:9000", true],
  ["http://localhost.:8080", false],
  ["http://node.localhost", false],
  ["http://10.0.0.2:9000", false],
  ["http://127.0.0.1.nip.io", false],
  ["http://user:s3cret@10.0.0.2/?token=s3cret", false],
];

describe("a ring's node address", () => {
  function setup() {
    const fakes = fakeSockets();
    const fetch = vi.fn(async () => new Response(JSON.stringify({ data: { ring_status: "active" } })));
    const timers = manualTimers();
    const env = { timers, WebSocketImpl: fakes.WebSocketImpl, fetch: fetch as unknown as typeof globalThis.fetch };
    const client = createCallingClient({
      platform: fakePlatform().platform,
      getToken: () => "tok",
      timers,
      WebSocketImpl: fakes.WebSocketImpl,
      serverNow: () => null,
      defaultSocketUrl: () => "ws://127.0.0.1:1/ws",
      fetch: env.fetch,
    });
    return { ...fakes, env, fetch, timers, client };
  }

  it.each(NODE_URLS)("%s: the ring is shown: %s", async (nodeUrl, allowed) => {
    const t = setup();
    const showing = t.client.controller.presentInboundRing(ring(nodeUrl));
    t.timers.advance(2_000);
    await showing;
    await flush();
    t.timers.advance(2_000);
    await flush();
    const shown = t.client.store.get().inboundRings.length === 1;
    expect(shown).toBe(allowed);
    if (allowed) return;
    // Nothing was sent anywhere, and the warning names the scheme alone.
    expect(t.sockets).toHaveLength(0);
    expect(t.fetch).not.toHaveBeenCalled();
    const warning = consoleLines.find((l) => l.includes("node address refused"));
    expect(warning).toContain("scheme=ws");
    expect(warning).not.toMatch(/s3cret|10\.0\.0\.2|nip\.io|node\.localhost/);
  });

  it.each(NODE_URLS.filter(([, allowed]) => !allowed))("%s: the node calls themselves refuse it", async (nodeUrl) => {
    const t = setup();
    await expect(sendToRingNode(t.env, "tok", nodeUrl, { type: "ack_ring", ring_id: "ring-1" })).rejects.toThrow(/^refusing/);
    await expect(probeRingLive(t.env, "tok", nodeUrl, "ring-1")).rejects.toThrow(/^refusing/);
    await expect(fetchRingStatus(t.env, "tok", { nodeUrl, ringId: "ring-1" })).resolves.toBeUndefined();
    t.client.controller.prepareRing("ring-1", nodeUrl, "while_ringing");
    expect(t.sockets).toHaveLength(0);
    expect(t.fetch).not.toHaveBeenCalled();
  });

  it("a ring accepted elsewhere whose node is refused ends as an error without a socket", async () => {
    const t = setup();
    await t.client.controller.answerRing("ring-1", "ws://10.0.0.2:9000/ws");
    expect(t.sockets).toHaveLength(0);
    expect(t.client.store.get()).toMatchObject({ callState: "error", error: { code: "answer_call_error", detail: "Calling unavailable" } });
  });
});
