import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets, type FakeWebSocket } from "../../../lib/realtime/fakeWebSocket";
import { manualTimers, type ManualTimers } from "../../../lib/realtime/manualTimers";
import { createPeerConnectionLeg } from "../leg/peerConnection";
import { asStream, captureConsole, FakePeerConnection, FakeStream, FakeTrack, fakePlatform, flush } from "../testing/fakes";
import { createCallingClient } from "./callEngine";
import type { CallLeg, CallPlatform } from "./types";
import { callStateDisplay } from "./useCall";

let timers: ManualTimers;
let consoleLines: string[];

beforeEach(() => {
  timers = manualTimers();
  consoleLines = captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function setup(overrides: Partial<CallPlatform> = {}, token: string | null = "tok", serverNow: () => number | null = () => null) {
  const fakes = fakeSockets();
  const env = fakePlatform(overrides);
  const page = new EventTarget();
  const client = createCallingClient({
    pageEvents: page,
    platform: env.platform,
    getToken: () => token,
    timers,
    WebSocketImpl: fakes.WebSocketImpl,
    serverNow,
    defaultSocketUrl: () => "ws://svc.test/ws",
    fetch: vi.fn(async () => new Response("{}", { status: 500 })) as unknown as typeof fetch,
  });
  const snapshot = () => client.store.get();
  return { ...env, ...fakes, client, snapshot, page };
}

type Env = ReturnType<typeof setup>;

async function authenticate(ws: FakeWebSocket) {
  ws.open();
  ws.authenticate();
  await flush();
}

const framesOf = (ws: FakeWebSocket, type: string) => ws.frames.filter((f) => f.type === type);

/** A placed phone call, acquired on the default endpoint with runner "r1". */
async function placed(env: Env) {
  env.client.store.conn.to = { e164Number: "+15550001111" };
  env.client.store.conn.from = { e164Number: "+15550002222" };
  const done = env.client.controller.startOutbound();
  await flush();
  const ws = env.last();
  await authenticate(ws);
  ws.receive({ type: "call_progress", runner_id: "r1", ice_servers: [], kind: "pstn" });
  await done;
  await flush();
  return ws;
}

describe("placing a call", () => {
  it("acquires on the service's endpoint, opens the leg and sends the offer", async () => {
    const env = setup();
    const ws = await placed(env);
    expect(ws.url).toBe("ws://svc.test/ws");
    expect(framesOf(ws, "make_outbound_call")).toEqual([
      expect.objectContaining({ to_number: "+15550001111", from_number: "+15550002222", ringback: "server" }),
    ]);
    expect(env.lastLeg().calls).toEqual(["open:1", "offer"]);
    expect(framesOf(ws, "offer")).toEqual([expect.objectContaining({ sdp: "v=0 offer", runner_id: "r1" })]);
    expect(env.snapshot()).toMatchObject({ callState: "connecting", callLogId: "r1", callKind: "pstn" });
    expect(env.snapshot().localStream).not.toBeNull();
    expect(env.client.controller.ownLine()).toBe("+15550002222");
  });

  it("keeps the call's log id after it ends, for its notes, until the next attempt", async () => {
    const env = setup();
    await placed(env);
    env.client.controller.endCall();
    expect(env.snapshot()).toMatchObject({ callState: "ended", callLogId: "r1" });
    expect(env.client.controller.ws.getRunnerId()).toBeNull();
    void env.client.controller.startOutbound();
    await flush();
    expect(env.snapshot()).toMatchObject({ callState: "connecting", callLogId: null });
  });

  it("knows no own line of a teammate call", async () => {
    const env = setup();
    env.client.store.conn.from = { e164Number: "+15550002222" };
    void env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    await flush();
    expect(env.client.controller.ownLine()).toBeNull();
  });

  it("does nothing while a call is connected; answering then says it cannot", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "connected" });
    const sockets = env.sockets.length;
    await env.client.controller.startOutbound();
    await env.client.controller.answerRing("ring-1", "wss://node.test/ws");
    expect(env.sockets).toHaveLength(sockets);
    expect(consoleLines.some((l) => l.includes("Cannot answer call now"))).toBe(true);
  });

  it("stops at a denied microphone without opening a socket", async () => {
    const env = setup();
    vi.mocked(env.platform.mic.request).mockResolvedValue({ code: "mic_blocked", title: "Microphone blocked", detail: "Allow" });
    await env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    expect(env.sockets).toHaveLength(0);
    expect(env.snapshot()).toMatchObject({ callState: "error", awaitingMic: false, error: { code: "mic_blocked" } });
  });

  it("explains a microphone check that throws unclassified as one that could not start", async () => {
    const env = setup();
    vi.mocked(env.platform.mic.request).mockRejectedValue(new Error("no devices api"));
    await env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    expect(env.sockets).toHaveLength(0);
    expect(env.snapshot().error).toMatchObject({ code: "mic_unavailable", detail: expect.stringContaining("could not be started") });
  });

  it("explains that a window without WebRTC cannot call, and prepares no ring", async () => {
    const env = setup({ canCall: () => false });
    await env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    expect(env.snapshot().error?.code).toBe("calls_unsupported");
    expect(env.platform.mic.request).not.toHaveBeenCalled();
    env.client.controller.prepareRing("ring-1", "https://node.test", "while_ringing");
    await env.client.controller.answerRing("ring-1", "wss://node.test/ws");
    expect(env.sockets).toHaveLength(0);
  });

  it.each([
    [{ refuse: "insufficient_funds" }, { code: "insufficient_funds", title: "Not enough balance", detail: "Top up" }],
    [{ refuse: "spam_block" }, { code: "spam_block", title: "Call not allowed", detail: "Top up" }],
  ])("a refusal %j ends with %j", async (given, error) => {
    const env = setup();
    const done = env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    await flush();
    await authenticate(env.last());
    env.last().receive({ type: "call_rejected", code: given.refuse, reason: "Top up" });
    await done;
    expect(env.snapshot()).toMatchObject({ callState: "error", error });
  });

  it("fails a phone call without a number with the request's own message", async () => {
    const env = setup();
    const done = env.client.controller.startOutbound();
    await flush();
    await authenticate(env.last());
    await done;
    expect(env.snapshot().error).toEqual({ code: "make_outbound_call_error", title: "Call Error", detail: "To number is required to start a call" });
  });

  it("tells a backend that acquires a hung-up call to end it", async () => {
    const env = setup();
    const done = env.client.controller.startTeammate({ userId: "u2", displayName: "Bea" });
    await flush();
    const ws = env.last();
    await authenticate(ws);
    env.client.controller.endCall();
    ws.receive({ type: "call_progress", runner_id: "r9" });
    await done;
    expect(framesOf(ws, "end_call")).toEqual([expect.objectContaining({ runner_id: "r9" })]);
    expect(framesOf(ws, "offer")).toHaveLength(0);
    timers.advance(8_000);
    expect(ws.closedWith).not.toBeNull();
  });
});

describe("the page going", () => {
  it("hangs up a connected call: the backend hears end_call and the leg closes", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "connected" });
    env.page.dispatchEvent(new Event("pagehide"));
    expect(framesOf(ws, "end_call")).toEqual([expect.objectContaining({ runner_id: "r1" })]);
    expect(env.lastLeg().closed).toBe(true);
    expect(env.snapshot().callState).toBe("ended");
  });

  it("sends nothing when no call is under way", async () => {
    const env = setup();
    const ws = await placed(env);
    env.client.controller.endCall();
    env.page.dispatchEvent(new Event("pagehide"));
    expect(framesOf(ws, "end_call")).toHaveLength(1);
  });
});

describe("messages of an acquired call", () => {
  it("keeps a connected call connected on a late ringing, and counts its duration", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "ringing" });
    ws.receive({ type: "call_state_changed", state: "connected" });
    ws.receive({ type: "call_state_changed", state: "ringing" });
    expect(env.snapshot().callState).toBe("connected");
    timers.advance(65_000);
    expect(env.snapshot().callDuration).toBe("01:05");
  });

  it("moves the count on the service clock's whole seconds, where every other count on the page moves", async () => {
    // The service's clock runs 250 ms ahead of the page's; the call connects 300 ms into one of its seconds.
    const env = setup({}, "tok", () => timers.now() + 250);
    const ws = await placed(env);
    timers.advance(1_000 - ((timers.now() + 250) % 1_000) + 300);
    ws.receive({ type: "call_state_changed", state: "connected" });
    const changes: Array<[number, string]> = [];
    env.client.store.subscribe((next) => {
      if (next.callDuration !== changes.at(-1)?.[1]) changes.push([(timers.now() + 250) % 1_000, next.callDuration]);
    });
    timers.advance(3_000);
    // "00:00" holds until the second beat after connecting (1.7 s): the count is at most a second late.
    expect(changes).toEqual([
      [0, "00:01"],
      [0, "00:02"],
    ]);
  });

  it("ends on busy with its cause; a later call_ended changes nothing", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "busy" });
    ws.receive({ type: "call_ended" });
    expect(env.snapshot()).toMatchObject({ callState: "ended", endCause: "busy" });
    expect(callStateDisplay(env.snapshot())).toBe("Busy");
    expect(env.lastLeg().closed).toBe(true);
  });

  it.each([
    ["an error message", { type: "error", errors: [{ code: "runner_crashed", detail: "Runner stopped" }] }, { code: "runner_crashed", detail: "Runner stopped" }],
    ["an error message without errors", { type: "error", message: "Backend failed" }, { code: "server_error", detail: "Backend failed" }],
    ["untyped errors", { errors: [{ code: "quota", detail: "Over quota" }] }, { code: "quota", detail: "Over quota" }],
  ])("%s ends the call as failed and tears it down", async (_name, message, error) => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "connected" });
    ws.receive(message);
    expect(env.snapshot()).toMatchObject({ callState: "error", error: { title: "Call Error", ...error }, localStream: null });
    expect(framesOf(ws, "end_call")).toEqual([expect.objectContaining({ runner_id: "r1" })]);
    expect(env.lastLeg().closed).toBe(true);
    expect(env.platform.audio.stop).toHaveBeenCalled();
    timers.advance(8_000);
    expect(ws.closedWith).not.toBeNull();
  });

  it("ends as ws_lost when the socket gives up before the call connects, and keeps a connected call", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.serverClose(4002, "auth_failed");
    await flush();
    expect(env.snapshot().error).toEqual({ code: "ws_lost", title: "Call Error", detail: "Lost connection to calling service" });

    const again = setup();
    const ws2 = await placed(again);
    ws2.receive({ type: "call_state_changed", state: "connected" });
    ws2.serverClose(4002, "auth_failed");
    await flush();
    expect(again.snapshot().callState).toBe("connected");
  });

  it("hands each message to every listener even when one throws", async () => {
    const env = setup();
    const seen: string[] = [];
    env.client.controller.ws.subscribe(() => {
      throw new Error("boom");
    });
    env.client.controller.ws.subscribe((m) => void seen.push(m.type));
    const ws = await placed(env);
    ws.receive({ type: "hold_started" });
    expect(seen).toEqual(["call_progress", "hold_started"]);
  });

  it.each([
    ["5", 1],
    ["#", 1],
    ["A", 0],
    ["55", 0],
  ])("DTMF %s sends %i message(s)", async (digit, count) => {
    const env = setup();
    const ws = await placed(env);
    env.client.controller.sendDtmf(digit);
    expect(framesOf(ws, "dtmf")).toHaveLength(count);
    if (count === 0) expect(consoleLines.some((l) => l.includes("Invalid DTMF digit"))).toBe(true);
  });

  it("mutes the microphone's tracks and says so", async () => {
    const env = setup();
    await placed(env);
    env.client.controller.toggleMute();
    expect(env.snapshot().isMuted).toBe(true);
    expect(env.snapshot().localStream!.getAudioTracks()[0]!.enabled).toBe(false);
  });

  it("keeps the call's mute on whatever microphone the sender carries after each swap", async () => {
    const pcs: FakePeerConnection[] = [];
    const legs: CallLeg[] = [];
    const env = setup({
      createCallLeg: (handlers, callId) => {
        const made = createPeerConnectionLeg(handlers, callId, {
          createConnection: (servers) => {
            const pc = new FakePeerConnection(servers);
            pcs.push(pc);
            return pc as unknown as RTCPeerConnection;
          },
          createIceCandidate: (init) => init,
          createSessionDescription: (type, sdp) => ({ type, sdp }),
          getUserMedia: async () => asStream(new FakeStream()),
          streamOfTrack: (track) => asStream(new FakeStream([track as unknown as FakeTrack])),
          timers,
        });
        legs.push(made);
        return made;
      },
    });
    await placed(env);
    const sender = pcs[0]!.senders[0]!;
    const leg = () => legs[legs.length - 1]!;
    const swap = () => leg().replaceLocalAudio(asStream(new FakeStream()));
    const sending = () => sender.track!.enabled;

    // Swapped first, then muted and unmuted: the new track follows.
    await swap();
    env.client.controller.setMuted(true);
    expect(sending()).toBe(false);
    env.client.controller.setMuted(false);
    expect(sending()).toBe(true);

    // Muted first, then swapped: the new track stays muted, and unmuting reaches it.
    env.client.controller.setMuted(true);
    await swap();
    expect(sending()).toBe(false);
    env.client.controller.setMuted(false);
    expect(sending()).toBe(true);

    // Muted while the swap is still in flight.
    let finish!: () => void;
    const replace = sender.replaceTrack;
    sender.replaceTrack = (track) => new Promise<void>((resolve) => (finish = () => void replace(track).then(resolve)));
    const next = new FakeStream();
    const swapping = leg().replaceLocalAudio(asStream(next));
    env.client.controller.setMuted(true);
    finish();
    await swapping;
    expect(sender.track).toBe(next.tracks[0]);
    expect(sending()).toBe(false);
    expect(env.snapshot().localStream).toBe(next);
  });

  it("replaces a prepared leg with a fresh one when the backend sends call_progress", async () => {
    const env = setup();
    const ringDone = answeredPrepared(env);
    const { ws } = await ringDone;
    const preparedLeg = env.legs.find((l) => l.calls.includes("offer:nomic"))!;
    ws.receive({ type: "call_progress", runner_id: "rp" });
    await flush();
    expect(preparedLeg.closed).toBe(true);
    expect(env.lastLeg().calls).toEqual(["open:1"]);
  });
});

/** A "while_ringing" ring prepared on the node's socket and answered once negotiated. */
async function answeredPrepared(env: Env) {
  const { controller } = env.client;
  controller.prepareRing("ring-1234567", "https://node.test", "while_ringing");
  const ws = env.last();
  expect(ws.url).toBe("wss://node.test/ws");
  await authenticate(ws);
  expect(framesOf(ws, "prepare_ring")).toHaveLength(1);
  ws.receive({ type: "call_progress", runner_id: "rp", ice_servers: [] });
  await flush();
  ws.receive({ type: "answer", sdp: "v=0 answer" });
  await flush();
  const answering = controller.answerRing("ring-1234567", "wss://node.test/ws");
  await answering;
  await flush();
  return { ws };
}

describe("answering a ring", () => {
  it("answers a prepared, negotiated ring on its own socket and puts the microphone on its leg", async () => {
    const env = setup();
    const { ws } = await answeredPrepared(env);
    expect(framesOf(ws, "acquire_ring")).toEqual([expect.objectContaining({ ring_id: "ring-1234567" })]);
    ws.receive({ type: "ring_acquired", runner_id: "rp" });
    await flush();
    const leg = env.legs.find((l) => l.calls.includes("offer:nomic"))!;
    expect(leg.calls).toContain("attachMic");
    expect(env.snapshot().localStream).not.toBeNull();
    ws.receive({ type: "bridged" });
    expect(consoleLines.some((l) => l.includes("answer_tap_to_audio") && l.includes("leg_setup=while_ringing"))).toBe(true);
  });

  it("asks for a ring prepared without a leg on its socket in the same turn as the Accept", async () => {
    const env = setup();
    const { controller } = env.client;
    controller.prepareRing("ring-abcdefgh", "https://node.test", "after_answer");
    const prepared = env.last();
    await authenticate(prepared);
    // Nothing is awaited: the request is out before the screens redraw.
    const answering = controller.answerRing("ring-abcdefgh", "wss://node.test/ws");
    expect(framesOf(prepared, "acquire_ring")).toEqual([expect.objectContaining({ ring_id: "ring-abcdefgh" })]);
    expect(env.sockets).toHaveLength(1);
    prepared.receive({ type: "call_progress", runner_id: "r5" });
    await answering;
    await flush();
    prepared.receive({ type: "ring_acquired", runner_id: "r5" });
    await flush();
    expect(env.lastLeg().calls).toEqual(["open:1", "offer"]);
    expect(framesOf(prepared, "offer")).toEqual([expect.objectContaining({ runner_id: "r5" })]);
  });

  it("waits for a while_ringing ring that is never answered, then answers on a fresh socket", async () => {
    const env = setup();
    const { controller } = env.client;
    controller.prepareRing("ring-abcdefgh", "https://node.test", "while_ringing");
    const prepared = env.last();
    await authenticate(prepared);
    const answering = controller.answerRing("ring-abcdefgh", "wss://node.test/ws");
    await flush();
    expect(env.sockets).toHaveLength(1);
    timers.advance(5_000);
    await flush();
    expect(env.sockets).toHaveLength(2);
    const fresh = env.last();
    await authenticate(fresh);
    expect(framesOf(fresh, "acquire_ring")).toHaveLength(1);
    fresh.receive({ type: "call_progress", runner_id: "r2" });
    await answering;
    expect(framesOf(prepared, "acquire_ring")).toHaveLength(0);
  });

  it("hanging up while the prepared leg still negotiates sends one reject_ring and no acquire_ring", async () => {
    const env = setup();
    const { controller } = env.client;
    controller.prepareRing("ring-abcdefgh", "https://node.test", "while_ringing");
    const prepared = env.last();
    await authenticate(prepared);
    const answering = controller.answerRing("ring-abcdefgh", "wss://node.test/ws");
    timers.advance(2_000);
    controller.endCall();
    await answering;
    await flush();
    expect(framesOf(prepared, "reject_ring")).toHaveLength(1);
    expect(env.sockets.flatMap((s) => framesOf(s, "acquire_ring"))).toHaveLength(0);
    expect(env.snapshot().callState).toBe("ended");
  });

  it.each([
    ["on the page socket", (env: Env) => env.client.controller.cancelInboundRing("ring-abcdefgh")],
    ["on the prepared socket", (env: Env) => env.sockets[0]!.receive({ type: "ring_canceled", ring_id: "ring-abcdefgh" })],
  ])("a ring withdrawn %s while Accept waits on its while_ringing leg is not acquired", async (_where, withdraw) => {
    const env = setup();
    const { controller } = env.client;
    controller.prepareRing("ring-abcdefgh", "https://node.test", "while_ringing");
    await authenticate(env.last());
    const answering = controller.answerRing("ring-abcdefgh", "wss://node.test/ws");
    timers.advance(1_000);
    withdraw(env);
    await answering;
    timers.advance(10_000);
    await flush();
    expect(env.sockets).toHaveLength(1);
    expect(env.sockets.flatMap((s) => framesOf(s, "acquire_ring"))).toHaveLength(0);
    expect(env.snapshot().callState).toBe("ended");
  });

  it("answers no ring that was withdrawn before the answer could acquire it", async () => {
    const env = setup();
    env.client.controller.cancelInboundRing("ring-gone");
    await env.client.controller.answerRing("ring-gone", "wss://node.test/ws");
    expect(env.sockets).toHaveLength(0);
    expect(env.snapshot().callState).toBe("ended");
  });

  it("starts audio on an answered ring only after ring_acquired", async () => {
    const env = setup();
    const answering = env.client.controller.answerRing("ring-x", "wss://node.test/ws");
    await flush();
    const ws = env.last();
    await authenticate(ws);
    ws.receive({ type: "call_progress", runner_id: "r3" });
    await answering;
    await flush();
    expect(env.lastLeg().calls).toEqual(["open:1"]);
    ws.receive({ type: "ring_acquired", runner_id: "r3" });
    await flush();
    expect(env.lastLeg().calls).toEqual(["open:1", "offer"]);
  });
});

describe("a receptionist preview", () => {
  async function preview(env: Env) {
    const done = env.client.controller.startReceptionistPreview({ phoneNumberId: "pn_1", opening: "direct", draft: { prompt: "p" }, lineName: "Main line" });
    await flush();
    const ws = env.last();
    await authenticate(ws);
    ws.receive({ type: "call_progress", runner_id: "r9", kind: "pstn", ice_servers: [] });
    await done;
    await flush();
    return ws;
  }

  it("asks for the preview with the draft; its call_progress sets the kind and runner only and opens no media leg", async () => {
    const env = setup();
    const ws = await preview(env);
    expect(framesOf(ws, "start_receptionist_preview")).toEqual([expect.objectContaining({ phone_number_id: "pn_1", opening: "direct", draft: { prompt: "p" } })]);
    expect(env.snapshot().callKind).toBe("receptionist_preview");
    expect(env.client.controller.ws.getRunnerId()).toBe("r9");
    expect(env.legs).toEqual([]);
    expect(framesOf(ws, "offer")).toEqual([]);
  });

  it("sends live frames without a sequence number, so a resume never replays them", async () => {
    const env = setup();
    const ws = await preview(env);
    for (let i = 0; i < 250; i++) env.client.controller.ws.sendVolatile({ type: "receptionist_preview_audio", audio: "AAAA" });
    const frames = framesOf(ws, "receptionist_preview_audio");
    expect(frames).toHaveLength(250);
    expect(frames.every((f) => f.seq === undefined)).toBe(true);
    expect(consoleLines.some((l) => l.includes("Outbound buffer full"))).toBe(false);
  });

  it("fails as ws_lost when its socket is lost even while connected", async () => {
    const env = setup();
    const ws = await preview(env);
    ws.receive({ type: "call_state_changed", state: "connected" });
    ws.serverClose(4002, "auth_failed");
    await flush();
    expect(env.snapshot()).toMatchObject({ callState: "error", error: { code: "ws_lost" } });
  });
});

describe("a call whose socket comes back on a fresh session", () => {
  async function started(env: Env, kind: "call" | "preview") {
    if (kind === "call") return placed(env);
    const done = env.client.controller.startReceptionistPreview({ phoneNumberId: "pn_1", opening: "direct", draft: { prompt: "p" }, lineName: "Main line" });
    await flush();
    const ws = env.last();
    await authenticate(ws);
    ws.receive({ type: "call_progress", runner_id: "r9", kind: "pstn", ice_servers: [] });
    await done;
    await flush();
    return ws;
  }

  /** The service refuses the resume with 4001 and the socket starts afresh, or it answers the resume with another session. */
  const refusals = {
    rejected: async (env: Env) => {
      env.last().open();
      env.last().serverClose(4001, "resume_rejected");
      timers.advance(30_000);
      await authenticate(env.last());
    },
    "a new session": async (env: Env) => {
      env.last().open();
      env.last().authenticate({ session_id: "s2" });
      await flush();
    },
  };

  it.each([
    ["call", "rejected"],
    ["call", "a new session"],
    ["preview", "rejected"],
    ["preview", "a new session"],
  ] as const)("a connected %s whose resume is %s ends as ws_lost and lets its audio go", async (kind, refusal) => {
    const env = setup();
    const ws = await started(env, kind);
    ws.receive({ type: "call_state_changed", state: "connected" });
    await flush();
    ws.serverClose(1006);
    timers.advance(30_000);
    await refusals[refusal](env);
    expect(env.snapshot()).toMatchObject({ callState: "error", error: { code: "ws_lost", detail: "Lost connection to calling service" }, localStream: null });
    expect(env.platform.audio.stop).toHaveBeenCalled();
    if (kind === "call") expect(env.lastLeg().closed).toBe(true);
  });

  it("a resume the service takes keeps the connected call", async () => {
    const env = setup();
    const ws = await placed(env);
    ws.receive({ type: "call_state_changed", state: "connected" });
    ws.serverClose(1006);
    timers.advance(30_000);
    env.last().open();
    env.last().authenticate({ session_id: "s1" });
    await flush();
    expect(env.snapshot()).toMatchObject({ callState: "connected", error: null });
  });
});
