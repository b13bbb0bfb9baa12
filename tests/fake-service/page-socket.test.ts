// @vitest-environment node
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { RealtimeSocket } from "../../app/lib/realtime/realtimeSocket";
import { ServerClock } from "../../app/lib/realtime/serverClock";
import { browserTimers, type RealtimeTimers } from "../../app/lib/realtime/timers";
import { attachPageSocket, type PageSocketControl } from "./page-socket.mjs";
import { WebSocket } from "./ws-client.mjs";

// Real sockets on loopback, with the socket's intervals shortened a hundredfold
// so that pings and reconnects happen within milliseconds.
const SCALE = 100;
const quickTimers: RealtimeTimers = {
  ...browserTimers,
  setTimeout: (fn, ms) => browserTimers.setTimeout(fn, ms / SCALE),
  setInterval: (fn, ms) => browserTimers.setInterval(fn, ms / SCALE),
};

async function waitFor(check: () => boolean, what: string, limitMs = 3_000): Promise<void> {
  const until = Date.now() + limitMs;
  while (!check()) {
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

let server: Server;
let control: PageSocketControl;
let url: string;
let socket: RealtimeSocket | null = null;

beforeEach(async () => {
  for (const method of ["debug", "info", "warn", "error"] as const) vi.spyOn(console, method).mockImplementation(() => {});
  server = createServer((_req, res) => res.writeHead(404).end());
  const users: Record<string, string> = { "demo-token": "user-demo", "other-token": "user-other" };
  control = attachPageSocket(server, { checkToken: (token) => users[token] ?? null });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  url = `ws://127.0.0.1:${(server.address() as AddressInfo).port}/ws`;
});

afterEach(async () => {
  socket?.close();
  socket = null;
  control.close();
  await new Promise((resolve) => server.close(resolve));
  vi.restoreAllMocks();
});

function open(token: string, clock = new ServerClock()) {
  const events = { authenticated: [] as Array<[string | undefined, boolean]>, messages: [] as unknown[], errors: [] as unknown[] };
  socket = new RealtimeSocket({
    connectionId: "history-sync",
    token,
    tracksServerClock: true,
    serverClock: clock,
    getWebSocketUrl: () => url,
    WebSocketImpl: WebSocket,
    timers: quickTimers,
    onAuthenticated: (userId, resumed) => events.authenticated.push([userId, resumed]),
    onMessage: (message) => events.messages.push(message),
    onError: (error) => events.errors.push(error),
  });
  return { socket, events, clock };
}

const framesOfType = (type: string) => control.frames().filter((f) => f.frame.type === type);

describe("page socket over loopback", () => {
  it("authenticates, pings, survives a drop and resumes the session", async () => {
    control.setClockSkew(30_000);
    const { socket, events, clock } = open("demo-token");
    await socket.connect();
    expect(events.authenticated).toEqual([["user-demo", false]]);

    await waitFor(() => clock.serverNow() !== null, "a timed pong");
    expect(framesOfType("ping")[0]!.frame).toEqual({ type: "ping", id: "1" });
    expect(Math.abs(clock.serverNow()! - (Date.now() + 30_000))).toBeLessThan(1_000);

    socket.send({ type: "typing", conversation_id: "c1", stopped: false });
    control.push({ type: "presence", online: ["u2"], offline: [] });
    await waitFor(() => events.messages.some((m) => (m as { type: string }).type === "presence"), "presence");
    await waitFor(() => framesOfType("typing").length === 1, "the typing frame");
    expect(framesOfType("typing")[0]!.frame).toMatchObject({ seq: 1 });

    // The intervals are a hundredth of the real ones, so on a loaded machine a
    // late pong may already have cost a reconnect: count from here.
    const sessionsBefore = events.authenticated.length;
    control.dropAll();
    control.push({ type: "webhook_log_moved", webhook_id: "w1" }); // nobody connected: kept for the resume
    await waitFor(() => events.authenticated.length > sessionsBefore, "the resumed session");
    expect(events.authenticated.at(-1)).toEqual(["user-demo", true]);
    const authenticates = framesOfType("authenticate").map((f) => f.frame);
    const [first, resumed] = [authenticates[0], authenticates.at(-1)];
    expect(first).toEqual({ type: "authenticate", token: "demo-token" });
    expect(resumed).toMatchObject({ type: "authenticate", token: "demo-token", last_seq: 1 });
    expect(typeof resumed!.session_id).toBe("string");
    // The service had seq 1, so nothing is written twice.
    expect(framesOfType("typing")).toHaveLength(1);
    await waitFor(() => events.messages.some((m) => (m as { type: string }).type === "webhook_log_moved"), "the missed message");
  });

  it("reconnects after unanswered pings close the socket with 4003", async () => {
    const { socket, events } = open("demo-token");
    await socket.connect();
    control.setDropPongs(true);
    await waitFor(() => events.authenticated.length === 2, "a reconnect after missed pongs");
    expect(events.authenticated[1]).toEqual(["user-demo", true]);
  });

  it("refuses an unknown token with 4002 and stops", async () => {
    const { socket, events } = open("wrong");
    await expect(socket.connect()).rejects.toThrow("Authentication failed");
    expect(events.errors).toContainEqual({ code: "invalid_token", title: "Authentication failed", detail: "Invalid token" });
    expect(events.errors).toContainEqual(expect.objectContaining({ code: "websocket_auth_failed" }));
    expect(socket.state).toBe("closed");
  });

  it("drops an attempt the service never answers and starts fresh when the session is gone", async () => {
    const { socket, events } = open("demo-token");
    await socket.connect();
    control.setNoAuthenticateReply(true);
    control.forgetSessions();
    control.dropAll();
    await waitFor(() => framesOfType("authenticate").length >= 2, "the resume attempt");
    control.setNoAuthenticateReply(false);
    // The stalled attempt is dropped; the next resume is rejected (4001) and a fresh session follows.
    await waitFor(() => events.authenticated.length === 2, "a fresh session");
    expect(events.authenticated[1]).toEqual(["user-demo", false]);
    expect(framesOfType("authenticate").at(-1)!.frame).toEqual({ type: "authenticate", token: "demo-token" });
  });
});

describe("history-sync polls after live frames", () => {
  const frames = (messages: unknown[]) =>
    (messages as Array<{ type: string; cursor: string; changes: unknown[] }>).filter((m) => m.type === "history_sync_frame").map((m) => ({ cursor: m.cursor, changes: m.changes.length }));
  const live = (cursor: string) => ({ type: "history_sync_frame", cursor, done: true, has_more: false, reset: false, changes: [{ entity: "contact", change_type: "upsert", entity_id: cursor, payload: { id: cursor } }] });

  it("answer a poll with the frames pushed to that user after its cursor, then the final frame", async () => {
    const { socket, events } = open("demo-token");
    await socket.connect();
    const answerTo = async (cursor: string | null) => {
      events.messages.length = 0;
      socket.send({ type: "history_sync_poll", cursor, traceparent: "00-0-0-01", cause: "sign_in", wants: ["foreground"] });
      await waitFor(() => frames(events.messages).some((f) => f.cursor.startsWith("cur-")), "the poll's final frame");
      return frames(events.messages);
    };
    const [first] = await answerTo(null);
    control.push(live("a"));
    control.push(live("b"), { userId: "user-other" });
    control.push(live("c"));
    await waitFor(() => frames(events.messages).some((f) => f.cursor === "c"), "the live frames");
    expect(frames(events.messages).map((f) => f.cursor)).toEqual([first!.cursor, "a", "c"]);

    // A page whose copy stopped at the first sync gets both of its live frames again, not the other user's.
    expect(await answerTo(first!.cursor)).toEqual([
      { cursor: "a", changes: 1 },
      { cursor: "c", changes: 1 },
      { cursor: expect.stringMatching(/^cur-/), changes: 0 },
    ]);
    expect((await answerTo("a")).map((f) => f.cursor)).toEqual(["c", expect.stringMatching(/^cur-/)]);
    // Up to date, or a cursor this service never gave: only the final frame.
    for (const cursor of ["c", "not-a-cursor"]) expect(await answerTo(cursor)).toEqual([{ cursor: expect.stringMatching(/^cur-/), changes: 0 }]);
  });
});
