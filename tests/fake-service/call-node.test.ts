// @vitest-environment node
import { spawn } from "node:child_process";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startFakeService, type FakeService } from "./server.mjs";

const DEMO = { email: "demo@quillmere.test", password: "demo-password" };

let service: FakeService;

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
});

afterEach(async () => {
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

async function ack(ringId: string, token?: string, method = "POST") {
  const res = await fetch(`${service.callNodeUrl}/call-logs/${encodeURIComponent(ringId)}/ack`, {
    method,
    headers: token ? { Authorization: `Bearer ${token}` } : {},
  });
  const text = await res.text();
  return { status: res.status, body: text ? JSON.parse(text) : undefined };
}

async function script(body: unknown) {
  const res = await fetch(`${service.url}/__control/ring-status`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  });
  return res.status;
}

describe("call node", () => {
  it("runs on a port of its own and answers active by default", async () => {
    expect(service.callNodeUrl).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
    expect(service.callNodeUrl).not.toBe(service.url);
    const token = await signIn();
    expect(await ack("ring-1", token)).toEqual({ status: 200, body: { data: { ring_status: "active" } } });
  });

  it("answers the status scripted per ring, and active again once cleared", async () => {
    const token = await signIn();
    expect(await script({ ring_id: "ring-1", status: "ended" })).toBe(200);
    expect((await ack("ring-1", token)).body).toEqual({ data: { ring_status: "ended" } });
    expect((await ack("ring-2", token)).body).toEqual({ data: { ring_status: "active" } });
    expect(await script({ ring_id: "ring-1", status: null })).toBe(200);
    expect((await ack("ring-1", token)).body).toEqual({ data: { ring_status: "active" } });
  });

  it("fails a ring's queries with a scripted HTTP status", async () => {
    const token = await signIn();
    await script({ ring_id: "ring-1", http_status: 503 });
    expect((await ack("ring-1", token)).status).toBe(503);
    await script({ ring_id: "ring-1", http_status: 401 });
    expect((await ack("ring-1", token)).status).toBe(401);
  });

  it("wants a token the service issued", async () => {
    expect((await ack("ring-1")).status).toBe(401);
    expect((await ack("ring-1", "not-issued")).status).toBe(401);
  });

  it.each([
    [{ status: "ended" }, "no ring id"],
    [{ ring_id: "", status: "ended" }, "empty ring id"],
    [{ ring_id: "r", status: 5 }, "status not text"],
    [{ ring_id: "r", http_status: 99 }, "not an HTTP status"],
    [{ ring_id: "r", http_status: "503" }, "HTTP status as text"],
  ] as Array<[Record<string, unknown>, string]>)("refuses a script %j (%s)", async (body, _why) => {
    expect(await script(body)).toBe(400);
  });

  it("answers only POST on the ack path", async () => {
    const token = await signIn();
    expect((await ack("ring-1", token, "GET")).status).toBe(405);
    const other = await fetch(`${service.callNodeUrl}/call-logs/ring-1`, { method: "POST" });
    expect(other.status).toBe(404);
  });

  it("logs every query for the control API, and reset forgets statuses and log", async () => {
    const token = await signIn();
    await script({ ring_id: "ring 1", status: "ended" });
    await ack("ring 1", token);
    await ack("ring 1");
    const log = await (await fetch(`${service.url}/__control/call-node/acks`)).json();
    expect(log).toEqual({
      acks: [
        { ring_id: "ring 1", authorized: true, status: 200 },
        { ring_id: "ring 1", authorized: false, status: 401 },
      ],
    });
    expect(JSON.stringify(log)).not.toContain(token);

    await fetch(`${service.url}/__control/reset`, { method: "POST" });
    const token2 = await signIn();
    expect((await ack("ring 1", token2)).body).toEqual({ data: { ring_status: "active" } });
    expect(service.state.acks).toHaveLength(1);
  });
});

describe("server program", () => {
  it("prints the call node's URL in its JSON line", async () => {
    const child = spawn(process.execPath, [new URL("./server.mjs", import.meta.url).pathname], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    try {
      const [line] = (await once(createInterface({ input: child.stdout! }), "line")) as [string];
      const printed = JSON.parse(line) as { port: number; url: string; callNodeUrl: string };
      expect(printed.url).toBe(`http://127.0.0.1:${printed.port}`);
      expect(printed.callNodeUrl).toMatch(/^http:\/\/127\.0\.0\.1:\d+$/);
      const res = await fetch(`${printed.callNodeUrl}/call-logs/x/ack`, { method: "POST" });
      expect(res.status).toBe(401);
    } finally {
      child.kill("SIGTERM");
      await once(child, "exit");
    }
  });
});
