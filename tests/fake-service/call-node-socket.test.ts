// @vitest-environment node
// The call node's "/ws" and the service's call frames over real sockets on
// loopback: authentication, close codes, ring operations and call requests.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import type { SocketLike } from "../../app/lib/realtime/socketTypes";
import { startFakeService, type FakeService } from "./server.mjs";
import { WebSocket } from "./ws-client.mjs";

// The Node client can also cut a connection without a closing handshake.
type NodeSocket = SocketLike & { terminate(): void };

const DEMO = { email: "demo@quillmere.test", password: "demo-password" };

let service: FakeService;
const open: NodeSocket[] = [];

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
});

afterEach(async () => {
  for (const ws of open.splice(0)) ws.terminate();
  await service.close();
});

async function signIn(): Promise<string> {
  const res = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(DEMO),
  });
  return ((await res.json()) as { data: { token: string } }).data.token;
}

async function control(path: string, body?: unknown) {
  const res = await fetch(`${service.url}/__control/${path}`, {
    method: body === undefined ? "GET" : "POST",
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: res.status, body: (await res.json()) as Record<string, any> };
}

interface Client {
  ws: NodeSocket;
  messages: Array<Record<string, any>>;
  closed: Promise<{ code: number; reason: string }>;
  send(message: Record<string, unknown>): void;
  next(type: string): Promise<Record<string, any>>;
}

async function connect(base: string): Promise<Client> {
  const ws = new WebSocket(`${base.replace("http", "ws")}/ws`) as NodeSocket;
  open.push(ws);
  const messages: Array<Record<string, any>> = [];
  const waiters: Array<() => void> = [];
  ws.onmessage = (event) => {
    messages.push(JSON.parse(String(event.data)));
    for (const wake of waiters.splice(0)) wake();
  };
  const closed = new Promise<{ code: number; reason: string }>((resolve) => {
    ws.onclose = (event) => resolve({ code: event.code, reason: event.reason });
  });
  await new Promise((resolve, reject) => {
    ws.onopen = resolve;
    ws.onerror = reject;
  });
  let seen = 0;
  return {
    ws,
    messages,
    closed,
    send: (message) => ws.send(JSON.stringify(message)),
    async next(type) {
      const until = Date.now() + 3_000;
      for (;;) {
        const index = messages.findIndex((m, i) => i >= seen && m.type === type);
        if (index >= 0) {
          seen = index + 1;
          return messages[index]!;
        }
        if (Date.now() > until) throw new Error(`no ${type}; got ${messages.map((m) => m.type).join(", ")}`);
        await new Promise<void>((resolve) => {
          waiters.push(resolve);
          setTimeout(resolve, 50);
        });
      }
    },
  };
}

async function authenticated(base: string, token: string): Promise<Client> {
  const client = await connect(base);
  client.send({ type: "authenticate", token });
  const reply = await client.next("authenticate");
  expect(reply.success).toBe(true);
  return client;
}

describe("call node socket: authentication", () => {
  it("closes with 4002 for a token nobody issued, and 4001 for a session it does not know", async () => {
    const stranger = await connect(service.callNodeUrl);
    stranger.send({ type: "authenticate", token: "not-issued" });
    expect((await stranger.next("authenticate")).errors[0].code).toBe("invalid_token");
    expect(await stranger.closed).toEqual({ code: 4002, reason: "auth_failed" });

    const token = await signIn();
    const resumer = await connect(service.callNodeUrl);
    resumer.send({ type: "authenticate", token, session_id: "never-made", last_seq: 3 });
    expect(await resumer.closed).toEqual({ code: 4001, reason: "resume_rejected" });
  });

  it("answers pings and resumes a dropped session with what it missed", async () => {
    const token = await signIn();
    const first = await authenticated(service.callNodeUrl, token);
    const sessionId = first.messages[0]!.data.session_id as string;
    first.send({ type: "ping", id: "p1", seq: 1 });
    expect((await first.next("pong")).id).toBe("p1");

    await control("calls/script", { neverAnswer: true });
    first.send({ type: "acquire_ring", ring_id: "ring-resume", seq: 2 });
    const progress = await first.next("call_progress");
    first.ws.terminate();

    const again = await connect(service.callNodeUrl);
    again.send({ type: "authenticate", token, session_id: sessionId, last_seq: progress.seq - 1 });
    expect((await again.next("authenticate")).data.last_inbound_seq).toBe(2);
    // The call_progress it had already seen is sent again from the asked seq on.
    expect((await again.next("call_progress")).runner_id).toBe(progress.runner_id);
  });
});

describe("call node socket: rings", () => {
  it("records acks and declines; a declined ring is no longer live", async () => {
    const token = await signIn();
    const client = await authenticated(service.callNodeUrl, token);
    client.send({ type: "get_ring_status", ring_id: "ring-1", seq: 1 });
    expect(await client.next("ring_status")).toMatchObject({ ring_id: "ring-1", live: true });
    client.send({ type: "ack_ring", ring_id: "ring-1", seq: 2 });
    client.send({ type: "reject_ring", ring_id: "ring-1", seq: 3 });
    client.send({ type: "get_ring_status", ring_id: "ring-1", seq: 4 });
    expect(await client.next("ring_status")).toMatchObject({ ring_id: "ring-1", live: false });
    const { body } = await control("calls/ring-ops");
    expect(body.ops.map((op: { type: string }) => op.type)).toEqual(["get_ring_status", "ack_ring", "reject_ring", "get_ring_status"]);
    expect(body.ops.every((op: { endpoint: string }) => op.endpoint === "node")).toBe(true);
  });

  it("follows the ring-status script for liveness", async () => {
    const token = await signIn();
    await control("ring-status", { ring_id: "ring-2", status: "ended" });
    const client = await authenticated(service.callNodeUrl, token);
    client.send({ type: "get_ring_status", ring_id: "ring-2", seq: 1 });
    expect(await client.next("ring_status")).toMatchObject({ live: false });
  });

  it("prepares a ring with the test ICE servers, or says it would not", async () => {
    const token = await signIn();
    const client = await authenticated(service.callNodeUrl, token);
    client.send({ type: "prepare_ring", ring_id: "ring-3", seq: 1 });
    const progress = await client.next("call_progress");
    expect(progress.runner_id).toMatch(/^run_/);
    expect(progress.ice_servers).toEqual([expect.objectContaining({ urls: expect.stringMatching(/^turn:127\.0\.0\.1:/), username: expect.any(String), credential: expect.any(String) })]);

    await control("calls/script", { prepareRingFailed: "busy_node" });
    client.send({ type: "prepare_ring", ring_id: "ring-4", seq: 2 });
    expect(await client.next("prepare_ring_failed")).toMatchObject({ reason: "busy_node" });
  });

  it("answers a ring nobody prepared with call_progress, then ring_acquired", async () => {
    const token = await signIn();
    const client = await authenticated(service.callNodeUrl, token);
    client.send({ type: "acquire_ring", ring_id: "ring-5", seq: 1 });
    const progress = await client.next("call_progress");
    expect(await client.next("ring_acquired")).toMatchObject({ runner_id: progress.runner_id });
  });

  it("lets a page on another origin post the status query", async () => {
    const res = await fetch(`${service.callNodeUrl}/call-logs/ring-6/ack`, {
      method: "OPTIONS",
      headers: { Origin: "http://127.0.0.1:9", "Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "authorization" },
    });
    expect(res.status).toBe(204);
    expect(res.headers.get("access-control-allow-origin")).toBe("http://127.0.0.1:9");
    expect(res.headers.get("access-control-allow-headers")).toMatch(/Authorization/);
  });
});

describe("service socket: call requests", () => {
  it.each([
    [{ refuse: { code: "insufficient_funds", reason: "Top up" } }, "call_rejected", { code: "insufficient_funds", reason: "Top up" }],
    [{ unavailable: ["http://127.0.0.1:9"] }, "calling_unavailable", { backend_urls: ["http://127.0.0.1:9"] }],
    [{}, "call_progress", { kind: "pstn" }],
  ])("script %j answers %s", async (script, type, fields) => {
    const token = await signIn();
    const client = await authenticated(service.url, token);
    await control("calls/script", script);
    client.send({ type: "make_outbound_call", to_number: "+15551234567", from_number: "+15557654321", ringback: "server", seq: 1 });
    expect(await client.next(type)).toMatchObject(fields);
  });

  it("sends errors, state changes and the end to a live call", async () => {
    const token = await signIn();
    const client = await authenticated(service.url, token);
    client.send({ type: "call_teammate", to_user_id: "usr_2", seq: 1 });
    const progress = await client.next("call_progress");
    expect(progress.kind).toBe("internal");
    for (const body of [{ action: "error" }, { action: "untyped_errors" }, { action: "state", state: "busy" }, { action: "end" }]) {
      expect((await control("calls/act", { runner_id: progress.runner_id, ...body })).status).toBe(200);
    }
    expect((await client.next("error")).errors[0].code).toBe("runner_crashed");
    await client.next("call_state_changed");
    await client.next("call_ended");
    expect(client.messages.some((m) => m.type === undefined && Array.isArray(m.errors))).toBe(true);
    client.send({ type: "end_call", runner_id: progress.runner_id, seq: 2 });
    const { body } = await control("calls");
    expect(body.calls[0]).toMatchObject({ runner_id: progress.runner_id, ended_by: "backend" });
  });

  it("refuses a script with a key it does not know", async () => {
    expect((await control("calls/script", { refuse: { code: "policy" }, explode: true })).status).toBe(400);
  });
});
