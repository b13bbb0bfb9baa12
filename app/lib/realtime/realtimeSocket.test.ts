import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fakeSockets, type FakeWebSocket } from "./fakeWebSocket";
import { RealtimeSocket } from "./realtimeSocket";
import { ServerClock } from "./serverClock";
import type { RealtimeSocketOptions } from "./socketTypes";

function setup(options: Partial<RealtimeSocketOptions> = {}) {
  const fakes = fakeSockets();
  const callbacks = {
    onAuthenticated: vi.fn(),
    onMessage: vi.fn(),
    onError: vi.fn(),
    onClose: vi.fn(),
    onRateLimited: vi.fn(),
  };
  const clock = new ServerClock();
  const socket = new RealtimeSocket({
    connectionId: "test",
    token: "tok",
    getWebSocketUrl: () => "ws://svc.test/ws",
    WebSocketImpl: fakes.WebSocketImpl,
    serverClock: clock,
    ...callbacks,
    ...options,
  });
  return { socket, clock, ...fakes, ...callbacks };
}

// Connects and authenticates; the promise is awaited by the caller.
async function connected(env: ReturnType<typeof setup>, data: Record<string, unknown> = {}) {
  const done = env.socket.connect();
  env.last().open();
  env.last().authenticate(data);
  await done;
  return env.last();
}

const lastFrames = (ws: FakeWebSocket, n: number) => ws.sent.slice(-n);

let consoleText: string[];

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  consoleText = [];
  for (const method of ["debug", "info", "warn", "error"] as const) {
    vi.spyOn(console, method).mockImplementation((...args: unknown[]) => void consoleText.push(`${method} ${String(args[0])}`));
  }
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe("RealtimeSocket: connecting and authenticating", () => {
  it("authenticates with the token and resolves the connect", async () => {
    const env = setup();
    const first = env.socket.connect();
    expect(env.socket.connect()).toBe(first);
    expect(env.socket.state).toBe("connecting");
    const ws = env.last();
    expect(ws.url).toBe("ws://svc.test/ws");
    ws.open();
    expect(env.socket.state).toBe("authenticating");
    expect(ws.frames).toEqual([{ type: "authenticate", token: "tok" }]);
    ws.authenticate();
    await expect(first).resolves.toBeUndefined();
    expect(env.socket.isConnected()).toBe(true);
    expect(env.onAuthenticated).toHaveBeenCalledWith("u1", false);
    expect(env.onMessage).toHaveBeenCalledWith(expect.objectContaining({ type: "authenticate", success: true }));
  });

  it("reports a refused authenticate and tries again", async () => {
    const env = setup();
    void env.socket.connect();
    env.last().open();
    env.last().receive({ type: "authenticate", errors: [{ code: "invalid_token", title: "Invalid", detail: "Token expired" }] });
    expect(env.onError).toHaveBeenCalledWith({ code: "invalid_token", title: "Invalid", detail: "Token expired" });
    expect(env.socket.state).toBe("reconnecting");
    await vi.advanceTimersByTimeAsync(1_000);
    expect(env.sockets).toHaveLength(2);
  });

  it("treats an authenticate without success or errors as a failure", () => {
    const env = setup();
    void env.socket.connect();
    env.last().open();
    env.last().receive({ type: "authenticate" });
    expect(env.socket.state).toBe("reconnecting");
    expect(env.onAuthenticated).not.toHaveBeenCalled();
  });

  it("sends no authenticate without a token", () => {
    const env = setup({ token: undefined, getAuthToken: () => null });
    void env.socket.connect();
    const ws = env.last();
    ws.open();
    expect(ws.sent).toEqual([]);
    expect(ws.closedWith).not.toBeNull();
    expect(env.socket.state).toBe("reconnecting");
  });

  it("drops an attempt whose handshake stalls for 20 s", async () => {
    const env = setup();
    void env.socket.connect();
    const stalled = env.last();
    stalled.open();
    await vi.advanceTimersByTimeAsync(19_999);
    expect(env.socket.state).toBe("authenticating");
    await vi.advanceTimersByTimeAsync(1);
    expect(stalled.closedWith).not.toBeNull();
    expect(env.socket.state).toBe("reconnecting");
    await vi.advanceTimersByTimeAsync(1_000);
    expect(env.sockets).toHaveLength(2);
  });

  it("backs off 1, 2, 4, 8, 16 s and then gives up", async () => {
    const env = setup();
    const done = env.socket.connect();
    const rejected = expect(done).rejects.toMatchObject({ code: "websocket_reconnect_failed" });
    const openedAt: number[] = [];
    for (let i = 0; i < 6; i++) {
      openedAt.push(Date.now());
      env.last().fail();
      await vi.advanceTimersByTimeAsync(i < 5 ? 2 ** i * 1_000 : 0);
    }
    expect(openedAt.slice(1).map((t, i) => t - openedAt[i]!)).toEqual([1_000, 2_000, 4_000, 8_000, 16_000]);
    expect(env.sockets).toHaveLength(6);
    await rejected;
    expect(env.socket.state).toBe("disconnected");
    expect(env.onError).toHaveBeenLastCalledWith({
      code: "websocket_reconnect_failed",
      title: "Connection Failed",
      detail: "Failed to reconnect after multiple attempts",
    });
    expect(env.onError).toHaveBeenCalledWith({
      code: "websocket_error",
      title: "Connection Error",
      detail: "Failed to connect to calling service",
    });
    await vi.advanceTimersByTimeAsync(120_000);
    expect(env.sockets).toHaveLength(6);
  });

  it("counts a failed socket's error and close events as one attempt", async () => {
    const env = setup();
    void env.socket.connect().catch(() => {});
    for (let i = 0; i < 5; i++) {
      env.last().fail();
      expect(env.onError).not.toHaveBeenCalledWith(expect.objectContaining({ code: "websocket_reconnect_failed" }));
      await vi.advanceTimersByTimeAsync(2 ** i * 1_000);
    }
    expect(env.sockets).toHaveLength(6);
    expect(env.socket.state).toBe("connecting");
  });

  it("gives up at once on a one-shot socket after losing a connection", async () => {
    const env = setup({ maxReconnectAttempts: 0 });
    const ws = await connected(env);
    ws.serverClose(1011);
    expect(env.onClose).toHaveBeenCalledTimes(1);
    expect(env.onError).toHaveBeenCalledWith(expect.objectContaining({ code: "websocket_reconnect_failed", title: "Connection Lost" }));
    await vi.advanceTimersByTimeAsync(60_000);
    expect(env.sockets).toHaveLength(1);
  });

  it("retries at once on retryNow only while a reconnect waits", async () => {
    const env = setup();
    expect(env.socket.retryNow()).toBe(false);
    void env.socket.connect();
    env.last().fail();
    expect(env.socket.retryNow()).toBe(true);
    expect(env.sockets).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(env.sockets).toHaveLength(2);
  });
});

describe("RealtimeSocket: sequence numbers, buffer and resume", () => {
  it("a resume answered with another session counts as a fresh start: no replay, numbers start again", async () => {
    const env = setup();
    const ws = await connected(env, { session_id: "sess-9", last_inbound_seq: 0 });
    ws.receive({ type: "presence", online: [], offline: [], seq: 7 });
    env.socket.send({ type: "typing", conversation_id: "c1", stopped: false });
    ws.serverClose(1006);
    await vi.advanceTimersByTimeAsync(1_000);
    const next = env.last();
    next.open();
    next.authenticate({ session_id: "sess-10", last_inbound_seq: 0 });
    expect(env.onAuthenticated).toHaveBeenLastCalledWith("u1", false);
    expect(next.frames.map((f) => f.type)).toEqual(["authenticate"]);
    expect(env.socket.resumeState).toEqual({ sessionId: "sess-10", lastSeq: 0, clientSeq: 0, outboundSeqs: [] });
  });

  it("resumes with session_id and last_seq and writes again what the service lacks", async () => {
    const env = setup();
    const ws = await connected(env, { session_id: "sess-9", last_inbound_seq: 0 });
    for (let seq = 1; seq <= 41; seq++) ws.receive({ type: "presence", online: [], offline: [], seq });
    for (let i = 0; i < 17; i++) env.socket.send({ type: "typing", conversation_id: `c${i}`, stopped: false });
    expect(ws.frames.at(-1)).toEqual({ type: "typing", conversation_id: "c16", stopped: false, seq: 17 });
    const sixteenAndSeventeen = lastFrames(ws, 2);

    ws.serverClose(1006);
    expect(env.onClose).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1_000);
    const next = env.last();
    next.open();
    expect(next.frames).toEqual([{ type: "authenticate", token: "tok", session_id: "sess-9", last_seq: 41 }]);
    next.authenticate({ session_id: "sess-9", last_inbound_seq: 15 });
    expect(next.sent.slice(1)).toEqual(sixteenAndSeventeen);
    expect(env.onAuthenticated).toHaveBeenLastCalledWith("u1", true);
    expect(env.socket.resumeState.outboundSeqs).toEqual([16, 17]);
    env.socket.send({ type: "ask_stop" });
    expect(next.frames.at(-1)).toEqual({ type: "ask_stop", seq: 18 });
  });

  it("keeps seq 2 to 201 of 201 unacknowledged sends and reports the lost one at resume", async () => {
    const env = setup();
    const ws = await connected(env);
    for (let i = 0; i < 201; i++) env.socket.send({ type: "ack_ring", ring_id: `r${i}` });
    const seqs = env.socket.resumeState.outboundSeqs;
    expect(seqs).toHaveLength(200);
    expect(seqs[0]).toBe(2);
    expect(seqs.at(-1)).toBe(201);
    expect(consoleText.some((t) => t.startsWith("warn") && t.includes("Outbound buffer full, dropping oldest"))).toBe(true);

    ws.serverClose(1006);
    await vi.advanceTimersByTimeAsync(1_000);
    env.last().open();
    env.last().authenticate({ last_inbound_seq: 0 });
    expect(consoleText.some((t) => t.startsWith("error") && t.includes("Outbound messages lost"))).toBe(true);
    expect(env.last().sent).toHaveLength(1 + 200);
  });

  it("throws on send while reconnecting and buffers nothing", async () => {
    const env = setup();
    const ws = await connected(env);
    env.socket.send({ type: "ask_stop" });
    ws.serverClose(1006);
    expect(env.socket.state).toBe("reconnecting");
    expect(() => env.socket.send({ type: "ask_stop" })).toThrow("WebSocket is not connected");
    expect(env.socket.resumeState).toMatchObject({ clientSeq: 1, outboundSeqs: [1] });
  });

  it("starts fresh after close 4001: no session_id and the count from 0", async () => {
    const env = setup();
    const ws = await connected(env, { session_id: "old" });
    ws.serverClose(1006);
    await vi.advanceTimersByTimeAsync(1_000);
    const resume = env.last();
    resume.open();
    expect(resume.frames[0]).toMatchObject({ session_id: "old" });
    resume.serverClose(4001, "resume_rejected");
    expect(env.socket.reconnectCount).toBe(1);
    await vi.advanceTimersByTimeAsync(1_000);
    const fresh = env.last();
    expect(fresh).not.toBe(resume);
    fresh.open();
    expect(fresh.frames).toEqual([{ type: "authenticate", token: "tok" }]);
    expect(env.socket.resumeState).toEqual({ sessionId: null, lastSeq: 0, clientSeq: 0, outboundSeqs: [] });
  });

  it("stops for good on close 4002 and rejects the connect", async () => {
    const env = setup();
    const done = env.socket.connect();
    env.last().open();
    env.last().serverClose(4002, "auth_failed");
    await expect(done).rejects.toThrow("Authentication failed");
    expect(env.onError).toHaveBeenCalledWith({
      code: "websocket_auth_failed",
      title: "Authentication Failed",
      detail: "Please log in again to continue.",
    });
    expect(env.socket.state).toBe("closed");
    expect(env.onClose).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(env.sockets).toHaveLength(1);
  });
});

describe("RealtimeSocket: heartbeat and server clock", () => {
  it("closes with 4003 after two missed pongs and reconnects as a resume", async () => {
    const env = setup();
    const ws = await connected(env, { session_id: "sess-1" });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws.frames.at(-1)).toEqual({ type: "ping", id: "1" });
    ws.receive({ type: "pong", id: "1" });
    const lastPongAt = Date.now();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws.frames.at(-1)).toEqual({ type: "ping", id: "2" });
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws.closedWith).toBeNull();
    await vi.advanceTimersByTimeAsync(10_000);
    expect(ws.closedWith).toEqual({ code: 4003, reason: "reconnecting" });
    const sincePong = Date.now() - lastPongAt;
    expect(sincePong).toBeGreaterThanOrEqual(20_000);
    expect(sincePong).toBeLessThanOrEqual(30_000);
    expect(env.onMessage).not.toHaveBeenCalledWith(expect.objectContaining({ type: "pong" }));
    await vi.advanceTimersByTimeAsync(1_000);
    const next = env.last();
    expect(next).not.toBe(ws);
    next.open();
    expect(next.frames[0]).toMatchObject({ type: "authenticate", session_id: "sess-1" });
  });

  it("keeps the clock on a 6000 ms round trip and forgets it 61 s after the last good sample", async () => {
    const env = setup({ tracksServerClock: true });
    const ws = await connected(env);
    await vi.advanceTimersByTimeAsync(10_000);
    await vi.advanceTimersByTimeAsync(100);
    ws.receive({ type: "pong", id: "1", server_time: new Date(Date.now() + 5_000).toISOString() });
    const sampledAt = Date.now();
    expect(env.clock.serverNow()).toBe(Date.now() + 5_000 + 50);

    await vi.advanceTimersByTimeAsync(9_900);
    expect(ws.frames.at(-1)).toEqual({ type: "ping", id: "2" });
    await vi.advanceTimersByTimeAsync(6_000);
    ws.receive({ type: "pong", id: "2", server_time: new Date(Date.now() + 90_000).toISOString() });
    expect(env.clock.serverNow()).toBe(Date.now() + 5_050);

    // A pong that answers no outstanding ping is not timed either.
    await vi.advanceTimersByTimeAsync(sampledAt + 60_000 - Date.now());
    ws.receive({ type: "pong", id: "99", server_time: new Date(Date.now() - 70_000).toISOString() });
    expect(env.clock.serverNow()).toBe(Date.now() + 5_050);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(env.clock.serverNow()).toBeNull();
  });

  it("calls onRateLimited once per throttle window", async () => {
    const env = setup();
    const ws = await connected(env);
    ws.receive({ type: "rate_limited", retry_after_ms: 5_000 });
    await vi.advanceTimersByTimeAsync(4_000);
    ws.receive({ type: "rate_limited", retry_after_ms: 5_000 });
    expect(env.onRateLimited).toHaveBeenCalledTimes(1);
    expect(env.onRateLimited).toHaveBeenCalledWith(5_000);
    await vi.advanceTimersByTimeAsync(5_001);
    ws.receive({ type: "rate_limited", retry_after_ms: 5_000 });
    expect(env.onRateLimited).toHaveBeenCalledTimes(2);
    expect(env.onMessage).not.toHaveBeenCalledWith(expect.objectContaining({ type: "rate_limited" }));
  });
});

describe("RealtimeSocket: receiving and closing", () => {
  it("passes messages on, raises the service seq and drops unparsable frames", async () => {
    const env = setup();
    const ws = await connected(env);
    env.onMessage.mockClear();
    ws.receive("{not json");
    ws.receive({ type: "history_sync_frame", seq: 7, cursor: "c", done: true, has_more: false, reset: false, changes: [{}, {}] });
    ws.receive({ type: "brand_new_thing", seq: 3 });
    expect(env.onMessage.mock.calls.map((c) => (c[0] as { type: string }).type)).toEqual(["history_sync_frame", "brand_new_thing"]);
    expect(env.socket.resumeState.lastSeq).toBe(7);
    expect(consoleText.some((t) => t.includes("Unrecognised message type"))).toBe(true);
  });

  it.each<[string, unknown, string, number]>([
    ["text that is not JSON", "{not json, token sk_live_frame_secret", "not_json", 37],
    ["JSON that is no object", '"sk_live_frame_secret"', "not_object", 22],
    ["a JSON list", '["sk_live_frame_secret"]', "not_object", 24],
    ["a binary frame", new TextEncoder().encode("sk_live_frame_secret").buffer, "binary", 20],
  ])("logs an unreadable frame (%s) by its kind and length only", async (_, data, kind, length) => {
    const env = setup();
    const ws = await connected(env);
    env.onMessage.mockClear();
    const warn = vi.mocked(console.warn);
    warn.mockClear();
    ws.onmessage?.({ data });
    expect(env.onMessage).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledTimes(1);
    const printed = JSON.stringify(warn.mock.calls);
    expect(printed).not.toContain("sk_live_frame_secret");
    expect(printed).not.toContain("JSON");
    expect(warn.mock.calls[0]![0]).toContain("Error parsing message");
    expect(warn.mock.calls[0]![0]).toContain(`kind=${kind}`);
    expect(warn.mock.calls[0]![0]).toContain(`length=${length}`);
  });

  it("ignores events of a replaced socket", async () => {
    const env = setup();
    void env.socket.connect();
    const old = env.last();
    const { onclose: lateClose, onmessage: lateMessage } = old;
    old.fail();
    await vi.advanceTimersByTimeAsync(1_000);
    const current = env.last();
    current.open();
    lateClose?.({ code: 4002, reason: "auth_failed", wasClean: true });
    lateMessage?.({ data: JSON.stringify({ type: "authenticate", success: true, data: { user_id: "intruder" } }) });
    expect(env.socket.state).toBe("authenticating");
    current.authenticate();
    expect(env.onAuthenticated).toHaveBeenCalledTimes(1);
    expect(env.onAuthenticated).toHaveBeenCalledWith("u1", false);
  });

  it("close() settles a pending connect, calls onClose and never reconnects", async () => {
    const env = setup();
    const done = env.socket.connect();
    env.last().open();
    env.socket.close();
    await expect(done).rejects.toThrow("Socket closed");
    expect(env.socket.state).toBe("closed");
    expect(env.onClose).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(120_000);
    expect(env.sockets).toHaveLength(1);
  });

  it("connects again with a new promise after close()", async () => {
    const env = setup();
    await connected(env);
    env.socket.close();
    const again = env.socket.connect();
    expect(env.sockets).toHaveLength(2);
    env.last().open();
    env.last().authenticate();
    await expect(again).resolves.toBeUndefined();
  });
});
