import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import { CallSocket } from "../engine/callSocket";
import type { LegHandlers, LegSetup } from "../engine/types";
import { asStream, captureConsole, FakeLeg, FakeStream, flush } from "../testing/fakes";
import { PreparedRing } from "./preparedRing";

let timers: ManualTimers;

beforeEach(() => {
  timers = manualTimers();
  captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function setup(legSetup: LegSetup) {
  const fakes = fakeSockets();
  const legs: FakeLeg[] = [];
  const sendToRingNode = vi.fn(async () => undefined);
  const socket = new CallSocket({ connectionId: "ring-1-prepared", url: "ws://node.test/ws", getToken: () => "tok", timers, WebSocketImpl: fakes.WebSocketImpl });
  const ring = new PreparedRing({
    ringId: "ring-1",
    legSetup,
    callId: "call-1",
    socket,
    token: "tok",
    nodeUrl: "http://node.test",
    timers,
    createLeg: (handlers, callId) => {
      const leg = new FakeLeg(handlers, callId);
      legs.push(leg);
      return leg;
    },
    sendToRingNode,
  });
  const ws = fakes.last();
  return { ring, socket, ws, legs, sendToRingNode };
}

const handlers = () => ({
  socket: { onMessage: vi.fn() },
  leg: { onIceCandidate: vi.fn(), onRemoteStream: vi.fn(), onConnectionStateChange: vi.fn(), onOutputStalled: vi.fn(), onError: vi.fn() } satisfies LegHandlers,
});

type Env = ReturnType<typeof setup>;

async function negotiated(env: Env): Promise<void> {
  env.ws.open();
  env.ws.authenticate();
  await flush();
  env.ws.receive({ type: "call_progress", runner_id: "rp", ice_servers: [] });
  await flush();
  env.ws.receive({ type: "answer", sdp: "v=0 answer" });
  await flush();
}

describe("answering a prepared ring, by state", () => {
  it.each([
    [
      "released",
      async (env: Env): Promise<void> => {
        env.ring.release("expired");
      },
      { kind: "released", reason: "expired" },
    ],
    ["idle with a usable socket", async (): Promise<void> => undefined, { kind: "idle" }],
    [
      "idle with a closed socket",
      async (env: Env): Promise<void> => env.socket.close(),
      { kind: "released", reason: "failed" },
    ],
    ["negotiated", negotiated, { kind: "negotiated", callId: "call-1", runnerId: "rp" }],
  ] as const)("%s", async (name, arrange, expected) => {
    const env = setup(name === "negotiated" ? "while_ringing" : "after_answer");
    await arrange(env);
    const h = handlers();
    await expect(env.ring.answer(h.socket, h.leg)).resolves.toMatchObject(expected);
  });

  it("refuses to answer a ring twice", async () => {
    const env = setup("after_answer");
    const h = handlers();
    await env.ring.answer(h.socket, h.leg);
    await expect(env.ring.answer(h.socket, h.leg)).rejects.toThrow("A taken ring cannot be answered");
  });

  it("hands a held-back stream and later messages to the call once taken", async () => {
    const env = setup("while_ringing");
    await negotiated(env);
    const stream = new FakeStream();
    env.legs[0]!.handlers.onRemoteStream(asStream(stream));
    expect(stream.tracks[0]!.enabled).toBe(false);
    const h = handlers();
    await env.ring.answer(h.socket, h.leg);
    expect(h.leg.onRemoteStream).toHaveBeenCalledWith(stream);
    env.ws.receive({ type: "ring_acquired", runner_id: "rp" });
    expect(h.socket.onMessage).toHaveBeenCalledWith(expect.objectContaining({ type: "ring_acquired" }));
  });
});

describe("a prepared leg that plays the far end itself", () => {
  it("keeps the far end quiet while the ring rings and lets it play once the call takes the leg", async () => {
    const env = setup("while_ringing");
    await negotiated(env);
    expect(env.legs[0]!.farEndHeld).toEqual([true]);
    const h = handlers();
    const taken = await env.ring.answer(h.socket, h.leg);
    expect(taken).toMatchObject({ kind: "negotiated", leg: env.legs[0] });
    expect(env.legs[0]!.farEndHeld).toEqual([true, false]);
    expect(env.legs[0]!.closed).toBe(false);
  });

  it.each(["declined", "withdrawn"] as const)("is closed without ever playing the far end when the ring is %s", async (reason) => {
    const env = setup("while_ringing");
    await negotiated(env);
    expect(env.ring.release(reason)).toBe(true);
    expect(env.legs[0]!.closed).toBe(true);
    expect(env.legs[0]!.farEndHeld).toEqual([true]);
  });
});

describe("a while_ringing preparation", () => {
  it("offers without the microphone and is negotiated by the answer", async () => {
    const env = setup("while_ringing");
    await negotiated(env);
    expect(env.ws.frames.map((f) => f.type)).toEqual(["authenticate", "prepare_ring", "offer"]);
    expect(env.legs[0]!.calls).toEqual(["open:1", "offer:nomic", "remote:v=0 answer"]);
    expect(env.ring.state).toBe("negotiated");
    timers.advance(5_000);
    expect(env.ring.state).toBe("negotiated");
  });

  it.each([
    ["no call_progress within 5 s", (env: Env) => timers.advance(5_000), "failed"],
    ["prepare_ring_failed", (env: Env) => env.ws.receive({ type: "prepare_ring_failed", reason: "busy" }), "failed"],
    ["ring_canceled", (env: Env) => env.ws.receive({ type: "ring_canceled", ring_id: "ring-1" }), "withdrawn"],
    ["a redirect", (env: Env) => env.ws.receive({ type: "calling_unavailable", backend_urls: [] }), "failed"],
  ])("is released on %s", async (_name, act, reason) => {
    const env = setup("while_ringing");
    env.ws.open();
    env.ws.authenticate();
    await flush();
    act(env);
    await flush();
    expect(env.ring.state).toBe("released");
    expect(env.ring.releaseReason).toBe(reason);
  });

  it("declines on the prepared socket, or through the node when it never authenticated", async () => {
    const env = setup("while_ringing");
    await negotiated(env);
    env.ring.release("declined");
    expect(env.ws.frames.filter((f) => f.type === "reject_ring")).toHaveLength(1);
    expect(env.sendToRingNode).not.toHaveBeenCalled();
    expect(env.legs[0]!.closed).toBe(true);

    const idle = setup("after_answer");
    idle.ring.release("declined");
    expect(idle.sendToRingNode).toHaveBeenCalledWith("tok", "http://node.test", { type: "reject_ring", ring_id: "ring-1" });
  });

  it("expires after 60 s unanswered", () => {
    const env = setup("after_answer");
    timers.advance(60_000);
    expect(env.ring.releaseReason).toBe("expired");
  });
});
