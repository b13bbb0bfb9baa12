import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets, type FakeWebSocket } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import { createCallingClient } from "../engine/callEngine";
import type { InboundRing } from "../engine/types";
import { captureConsole, fakePlatform, flush } from "../testing/fakes";
import { routeRingMessage, registerRingPresenter } from "./routeRingMessage";

let timers: ManualTimers;
let consoleLines: string[];

beforeEach(() => {
  timers = manualTimers(Date.parse("2026-03-01T12:00:00Z"));
  consoleLines = captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function setup({ token = "tok" as string | null, serverNow = null as number | null, status = "active", canCall = true } = {}) {
  const fakes = fakeSockets();
  const env = fakePlatform({ canCall: () => canCall });
  const fetch = vi.fn(async (_url: string, _init?: RequestInit) => new Response(JSON.stringify({ data: { ring_status: status } })));
  const client = createCallingClient({
    platform: env.platform,
    getToken: () => token,
    timers,
    WebSocketImpl: fakes.WebSocketImpl,
    serverNow: () => serverNow,
    defaultSocketUrl: () => "ws://svc.test/ws",
    fetch: fetch as unknown as typeof globalThis.fetch,
  });
  return { ...fakes, ...env, client, fetch, rings: () => client.store.get().inboundRings.map((r) => r.ringId) };
}

const ring = (fields: Partial<InboundRing> = {}): InboundRing => ({
  ringId: "ring-1",
  callerName: "Ada",
  callerNumber: "+15550001111",
  nodeUrl: "https://node.test:8080",
  issuedAt: null,
  queue: null,
  context: null,
  legSetup: "after_answer",
  ...fields,
});

const socketsFor = (sockets: FakeWebSocket[], type: string) => sockets.filter((s) => s.frames.some((f) => f.type === type));

/** Plays the node for every ring-control / ring-status socket opened so far. */
async function nodeAnswers(sockets: FakeWebSocket[], live: boolean | null = true) {
  for (const ws of sockets) {
    if (ws.readyState !== 0) continue;
    ws.open();
    ws.authenticate();
  }
  await flush();
  if (live === null) return;
  for (const ws of socketsFor(sockets, "get_ring_status")) {
    const ringId = ws.frames.find((f) => f.type === "get_ring_status")!.ring_id;
    if (ws.readyState === 1) ws.receive({ type: "ring_status", ring_id: ringId, live });
  }
  await flush();
}

describe("showing a ring", () => {
  const issued = Date.parse("2026-03-01T12:00:00Z");
  it.each([
    ["issued 9 s ago", { issuedAt: new Date(issued - 9_000).toISOString() }, issued, false],
    ["issued 11 s ago", { issuedAt: new Date(issued - 11_000).toISOString() }, issued, true],
    ["without issued_at", {}, issued, true],
    ["with no server clock", { issuedAt: new Date(issued - 1_000).toISOString() }, null, true],
  ])("a ring %s is probed first: %s", async (_name, fields, serverNow, probed) => {
    const env = setup({ serverNow });
    const shown = env.client.controller.presentInboundRing(ring(fields));
    await flush();
    await nodeAnswers(env.sockets);
    await shown;
    expect(socketsFor(env.sockets, "get_ring_status").length > 0).toBe(probed);
    expect(env.rings()).toEqual(["ring-1"]);
    expect(env.sockets[0]!.url).toBe("wss://node.test:8080/ws");
  });

  it("hides a ring the node says is over and sends no ack", async () => {
    const env = setup();
    const shown = env.client.controller.presentInboundRing(ring());
    await flush();
    await nodeAnswers(env.sockets, false);
    await shown;
    await nodeAnswers(env.sockets);
    expect(env.rings()).toEqual([]);
    expect(socketsFor(env.sockets, "ack_ring")).toHaveLength(0);
  });

  it("shows a ring after 2 s when the probe socket never connects, then acks it", async () => {
    const env = setup();
    const shown = env.client.controller.presentInboundRing(ring());
    await flush();
    timers.advance(2_000);
    await shown;
    expect(env.rings()).toEqual(["ring-1"]);
    await nodeAnswers(env.sockets, null);
    expect(socketsFor(env.sockets, "ack_ring")).toHaveLength(1);
  });

  it("shows rings without a token, unprobed and unacknowledged", async () => {
    const env = setup({ token: null });
    await env.client.controller.presentInboundRing(ring());
    expect(env.rings()).toEqual(["ring-1"]);
    expect(env.sockets).toHaveLength(0);
    env.client.controller.declineRing("ring-1", "https://node.test:8080");
    expect(consoleLines.some((l) => l.includes("Cannot reject ring - no auth token"))).toBe(true);
  });

  it("changes nothing for a ring already shown, and drops a ring during a call", async () => {
    const env = setup({ token: null });
    await env.client.controller.presentInboundRing(ring());
    await env.client.controller.presentInboundRing(ring({ callerName: "Other" }));
    expect(env.client.store.get().inboundRings).toHaveLength(1);
    env.client.store.update({ callState: "connected" });
    await env.client.controller.presentInboundRing(ring({ ringId: "ring-2" }));
    expect(env.rings()).toEqual(["ring-1"]);
  });

  it("remembers the last 50 withdrawn ids, including rings never shown", async () => {
    const env = setup({ token: null });
    registerRingPresenter(env.client.controller);
    for (let i = 1; i <= 51; i++) expect(routeRingMessage({ type: "ring_canceled", ring_id: `w-${i}` })).toBe(true);
    await env.client.controller.presentInboundRing(ring({ ringId: "w-1" }));
    await env.client.controller.presentInboundRing(ring({ ringId: "w-2" }));
    expect(env.rings()).toEqual(["w-1"]);
    expect(routeRingMessage({ type: "presence", online: [], offline: [] })).toBe(false);
  });
});

describe("a ring answered while its presentation still asks the node", () => {
  // A ring accepted in the shell's toast reaches the page's Accept while the
  // page's own copy of it is still being probed: once answered it is the
  // call's, and the probe's answer must not offer it again over the call
  // window (there the user's Dismiss, or the call, would lose the focus).
  it.each([
    ["on a window that cannot carry calls", false, (_env: ReturnType<typeof setup>) => undefined],
    ["and hung up at once", true, (env: ReturnType<typeof setup>) => env.client.controller.endCall()],
  ])("%s, it is not offered again", async (_name, canCall, after) => {
    const env = setup({ canCall });
    const shown = env.client.controller.presentInboundRing(ring());
    await flush();
    void env.client.controller.answerRing("ring-1", "wss://node.test:8080/ws");
    after(env);
    await flush();
    const callState = env.client.store.get().callState;
    await nodeAnswers(env.sockets.filter((ws) => ws.url === "wss://node.test:8080/ws"));
    await shown;
    expect(env.rings()).toEqual([]);
    expect(env.client.store.get().callState).toBe(callState);
    // Delivered again (a resumed socket's replay), it still does not ring.
    await env.client.controller.presentInboundRing(ring());
    expect(env.rings()).toEqual([]);
  });
});

describe("the status poll", () => {
  it.each([
    ["ended", []],
    ["active", ["ring-1"]],
    ["ringing", ["ring-1"]],
  ])("a node answering %s leaves %j shown", async (status, left) => {
    const env = setup({ status, serverNow: timers.now() });
    await env.client.controller.presentInboundRing(ring({ issuedAt: new Date(timers.now()).toISOString(), ringId: "ring/1?x" }));
    timers.advance(2_000);
    await flush();
    expect(env.fetch).toHaveBeenCalledWith("https://node.test:8080/call-logs/ring%2F1%3Fx/ack", {
      method: "POST",
      headers: { authorization: "Bearer tok" },
    });
    expect(env.rings()).toEqual(left.length ? ["ring/1?x"] : []);
  });

  it("keeps a ring through a failing node, and withdraws it 120 s after showing it", async () => {
    const env = setup({ serverNow: timers.now() });
    env.fetch.mockRejectedValue(new Error("offline"));
    await env.client.controller.presentInboundRing(ring({ issuedAt: new Date(timers.now()).toISOString() }));
    for (let t = 0; t < 118_000; t += 2_000) {
      timers.advance(2_000);
      await flush(2);
    }
    expect(env.rings()).toEqual(["ring-1"]);
    timers.advance(2_000);
    await flush(2);
    expect(env.rings()).toEqual([]);
    // Withdrawn for good: the same ring is not shown again.
    await env.client.controller.presentInboundRing(ring({ issuedAt: new Date(timers.now()).toISOString() }));
    expect(env.rings()).toEqual([]);
  });
});

describe("a ring offered again with the same id", () => {
  it("keeps only its own showing's poll and limit", async () => {
    const env = setup({ serverNow: timers.now() });
    env.fetch.mockRejectedValue(new Error("offline"));
    const fresh = () => ring({ issuedAt: new Date(timers.now()).toISOString() });
    await env.client.controller.presentInboundRing(fresh());
    timers.advance(100_000);
    await flush(2);
    env.client.controller.dismissRings();
    await env.client.controller.presentInboundRing(fresh());
    const polled = env.fetch.mock.calls.length;
    timers.advance(2_000);
    await flush(2);
    expect(env.fetch.mock.calls.length - polled).toBe(1);
    // The first showing's 120 s would be up now; the second showing still rings.
    timers.advance(30_000);
    await flush(2);
    expect(env.rings()).toEqual(["ring-1"]);
    timers.advance(90_000);
    await flush(2);
    expect(env.rings()).toEqual([]);
  });
});

describe("a ring withdrawn on its prepared socket", () => {
  it.each(["ring_canceled", "call_ended"])("%s takes the ring off offer at once, for good", async (type) => {
    const env = setup({ serverNow: timers.now() });
    const fresh = () => ring({ issuedAt: new Date(timers.now()).toISOString(), legSetup: "while_ringing" });
    await env.client.controller.presentInboundRing(fresh());
    await nodeAnswers(env.sockets, null);
    const [prepared] = socketsFor(env.sockets, "prepare_ring");
    prepared!.receive({ type, ring_id: "ring-1" });
    expect(env.rings()).toEqual([]);
    await env.client.controller.presentInboundRing(fresh());
    expect(env.rings()).toEqual([]);
  });
});

describe("declining and preparing", () => {
  it("declines an unprepared ring through a ring-control socket", async () => {
    const env = setup({ token: "tok" });
    env.client.store.update({ inboundRings: [ring()] });
    env.client.controller.declineRing("ring-1", "https://node.test:8080");
    await nodeAnswers(env.sockets, null);
    expect(socketsFor(env.sockets, "reject_ring")).toHaveLength(1);
    expect(env.rings()).toEqual([]);
    timers.advance(1_500);
    await flush();
    expect(env.sockets.every((s) => s.readyState === 3)).toBe(true);
  });

  it("declines a prepared while_ringing ring once, on its prepared socket", async () => {
    const env = setup();
    env.client.controller.prepareRing("ring-1", "https://node.test:8080", "while_ringing");
    const prepared = env.last();
    prepared.open();
    prepared.authenticate();
    await flush();
    env.client.controller.declineRing("ring-1", "https://node.test:8080");
    await flush();
    expect(env.sockets).toHaveLength(1);
    expect(prepared.frames.filter((f) => f.type === "reject_ring")).toHaveLength(1);
  });

  it("retries a failing ring-node send three times, 500 ms apart", async () => {
    const env = setup();
    env.client.store.update({ inboundRings: [ring()] });
    env.client.controller.declineRing("ring-1", "https://node.test:8080");
    for (let i = 0; i < 3; i++) {
      await flush();
      env.last().fail();
      await flush();
      timers.advance(500);
    }
    await flush();
    expect(env.sockets).toHaveLength(3);
    expect(consoleLines.some((l) => l.includes("Error rejecting inbound ring"))).toBe(true);
  });

  it("supersedes the first ring's preparation with the second's", async () => {
    const env = setup();
    env.client.controller.prepareRing("ring-1", "https://node.test:8080", "after_answer");
    const first = env.last();
    env.client.controller.prepareRing("ring-2", "https://node.test:8080", "after_answer");
    expect(first.closedWith).not.toBeNull();
    expect(env.client.controller.releaseRing("ring-1", "declined")).toBe(false);
    expect(consoleLines.some((l) => l.includes("prepared ring released") && l.includes("superseded"))).toBe(true);
  });
});
