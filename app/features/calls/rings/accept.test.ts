import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers } from "../../../lib/realtime/manualTimers";
import { acceptedRingToInbound } from "../../../lib/shell/accepted-ring";
import { createCallingClient } from "../engine/callEngine";
import { captureConsole, fakePlatform, flush } from "../testing/fakes";
import { createAccept } from "./accept";

beforeEach(() => void captureConsole());
afterEach(() => vi.restoreAllMocks());

function setup() {
  const fakes = fakeSockets();
  const client = createCallingClient({
    platform: fakePlatform().platform,
    getToken: () => "tok",
    timers: manualTimers(),
    WebSocketImpl: fakes.WebSocketImpl,
    serverNow: () => null,
    defaultSocketUrl: () => "ws://svc.test/ws",
  });
  const readouts: unknown[] = [];
  const accept = createAccept(client, (readout) => readouts.push(readout));
  return { ...fakes, client, accept, readouts };
}

const shellRing = acceptedRingToInbound({ ring_id: "r7", caller_name: "Ada", caller_number: "+15550100201", external_url: "https://node.test:8443/base/" });

describe("the window's Accept", () => {
  it("answers a ring the pages never saw on a fresh socket to its node", async () => {
    const env = setup();
    env.accept(shellRing);
    await flush();
    expect(env.readouts).toEqual([{ number: "+15550100201", name: "Ada" }]);
    expect(env.sockets.map((s) => s.url)).toEqual(["wss://node.test:8443/ws"]);
    env.last().open();
    env.last().authenticate();
    await flush();
    expect(env.last().frames.filter((f) => f.type === "acquire_ring")).toEqual([expect.objectContaining({ ring_id: "r7" })]);
  });

  it.each([
    ["no ring on offer", {}, undefined],
    ["a connected call", { callState: "connected" as const }, shellRing],
    ["a placement checking the microphone", { awaitingMic: true }, shellRing],
  ])("does nothing with %s", async (_name, fields, ring) => {
    const env = setup();
    env.client.store.update(fields);
    env.accept(ring);
    await flush();
    expect(env.sockets).toHaveLength(0);
    expect(env.readouts).toEqual([]);
  });

  it("takes the first ring on offer when given none", async () => {
    const env = setup();
    env.client.store.update({ inboundRings: [{ ...shellRing, ringId: "first" }, { ...shellRing, ringId: "second" }] });
    env.accept();
    await flush();
    env.last().open();
    env.last().authenticate();
    await flush();
    expect(env.last().frames.find((f) => f.type === "acquire_ring")).toMatchObject({ ring_id: "first" });
    expect(env.client.store.get().inboundRings).toEqual([]);
  });
});
