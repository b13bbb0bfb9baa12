// @vitest-environment node
import { readFileSync } from "node:fs";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { startFakeService, type FakeService } from "./server.mjs";
import type { SocketLike } from "../../app/lib/realtime/socketTypes";
import { WebSocket } from "./ws-client.mjs";
import { serviceClock, startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";

interface Route {
  name: string;
  method: string;
  path: string;
  body: string | null;
}

const routes = JSON.parse(readFileSync(new URL("./routes.generated.json", import.meta.url), "utf8")) as Route[];
const DEMO = { email: "demo@quillmere.test", password: "demo-password" };
const contactFixture = JSON.parse(readFileSync(new URL("./fixtures/contacts.json", import.meta.url), "utf8"));
// Operations that an area answers by its own state.
const areaHandlers = startAreas({ fixtures: loadFixtures(), push: () => {}, now: () => new Date(), ...serviceClock() }).handlers;

let service: FakeService;
let pendingTimers: Array<() => void>;

beforeEach(async () => {
  pendingTimers = [];
  service = await startFakeService({
    port: 0,
    timers: { setTimeout: (fn: () => void) => pendingTimers.push(fn), clearTimeout: () => {} },
  });
});

afterEach(async () => {
  await service.close();
});

async function call(method: string, path: string, options: { body?: unknown; token?: string; headers?: Record<string, string> } = {}) {
  const headers: Record<string, string> = { ...options.headers };
  if (options.body !== undefined) headers["Content-Type"] = "application/json";
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  const res = await fetch(service.url + path, {
    method,
    headers,
    body: options.body === undefined ? undefined : JSON.stringify(options.body),
  });
  const text = await res.text();
  return { status: res.status, headers: res.headers, body: text ? JSON.parse(text) : undefined };
}

const control = (method: string, action: string, body?: unknown) => call(method, `/__control/${action}`, { body });

async function signIn(): Promise<string> {
  const res = await call("POST", "/auth/login-with-password", { body: DEMO });
  expect(res.status).toBe(200);
  return res.body.data.token as string;
}

describe("REST routes", () => {
  it("answers every operation of the table", async () => {
    const token = await signIn();
    const answered: Record<string, number> = {};
    for (const route of routes) {
      if (route.name === "loginWithPassword" || route.name === "logout") continue;
      const path = route.path.replace(/\{[^}]+\}/g, "x1");
      const res = await call(route.method, path, { token, body: route.body ? {} : undefined });
      answered[route.name] = res.status;
    }
    // The areas answer by their state: ids "x1" are unknown and "{}" bodies incomplete,
    // so those operations answer one of their own error statuses.
    const byName = new Map(routes.map((r) => [r.name, r as Route & { errors?: Record<string, string> }]));
    const unexpected = Object.entries(answered).filter(([name, status]) => {
      if (status === 200) return false;
      return !(name in areaHandlers) || !(String(status) in (byName.get(name)?.errors ?? {}));
    });
    expect(unexpected).toEqual([]);
    const logged = service.state.requests.slice(1).map((r) => r.operation);
    expect(logged).toEqual(routes.map((r) => r.name).filter((n) => n !== "loginWithPassword" && n !== "logout"));
  });

  it.each([
    ["POST", "/teams/contacts/import", "importTeamContacts", 400],
    ["PUT", "/teams/contacts/c1", "updateTeamContact", 404],
    ["GET", "/teams/call-queues/voices", "listCallQueueVoices", 200],
    ["GET", "/teams/call-queues/cq_sales", "getCallQueue", 200],
  ])("%s %s is %s", async (method, path, operation, status) => {
    const token = await signIn();
    await call(method, path, { token, body: method === "GET" ? undefined : {} });
    expect(service.state.requests.at(-1)).toMatchObject({ operation, path, status });
  });

  it("signs the demo user in and refuses others", async () => {
    const wrong = await call("POST", "/auth/login-with-password", { body: { ...DEMO, password: "nope" } });
    expect(wrong).toMatchObject({ status: 400, body: { success: false, message: "Invalid credentials" } });
    expect((await call("GET", "/users/profile")).status).toBe(401);
    const token = await signIn();
    const profile = await call("GET", "/users/profile", { token });
    expect(profile.body).toMatchObject({ success: true, data: { id: "usr_demo", email: DEMO.email } });
    const contacts = await call("GET", "/teams/contacts?length=50", { token });
    expect(contacts.body.data.contacts.map((c: { id: string }) => c.id)).toEqual(contactFixture.contacts.map((c: { id: string }) => c.id));
    expect((await call("GET", "/runtime-config/public?app_version=0.3.62&client_type=web")).status).toBe(200);
  });

  it("keeps secrets out of the request log", async () => {
    const token = await signIn();
    await call("GET", "/users/profile", { token });
    const log = (await control("GET", "requests")).body.requests;
    expect(log.map((r: { authorized: boolean }) => r.authorized)).toEqual([false, true]);
    expect(log[0].body).toEqual({ email: DEMO.email, password: "[redacted]" });
    const text = JSON.stringify(log);
    expect(text).not.toContain(token);
    expect(text).not.toContain(DEMO.password);
  });

  it("answers a browser's preflight for any origin", async () => {
    const res = await fetch(`${service.url}/teams/contacts`, { method: "OPTIONS", headers: { Origin: "http://localhost:5173" } });
    expect(res.status).toBe(204);
    expect(res.headers.get("access-control-allow-origin")).toBe("http://localhost:5173");
    expect(res.headers.get("access-control-allow-headers")).toContain("Authorization");
  });

  it("answers an unknown route with 404", async () => {
    expect((await call("GET", "/nope")).status).toBe(404);
  });
});

describe("control API", () => {
  it("makes a route fail with its own text, for a number of times", async () => {
    const token = await signIn();
    await control("POST", "fail", { operation: "deleteTeamContact", status: 404, times: 1 });
    const failed = await call("DELETE", "/teams/contacts/ct_ada", { token });
    expect(failed).toMatchObject({ status: 404, body: { success: false, message: "Contact not found" } });
    expect((await call("DELETE", "/teams/contacts/ct_ada", { token })).status).toBe(200);
  });

  it("fails by method and path template, with a body of the test's choosing", async () => {
    await control("POST", "fail", { method: "GET", path: "/teams/contacts", status: 503, body: { success: false, errors: [{ detail: "down" }] } });
    expect(await call("GET", "/teams/contacts")).toMatchObject({ status: 503, body: { errors: [{ detail: "down" }] } });
  });

  it("delays a reply on the service's clock", async () => {
    await control("POST", "delay", { operation: "publicHandler", ms: 5000 });
    let settled = false;
    const reply = call("GET", "/runtime-config/public").then((res) => ((settled = true), res));
    await expect.poll(() => pendingTimers.length).toBe(1);
    expect(settled).toBe(false);
    pendingTimers[0]!();
    expect((await reply).status).toBe(200);
  });

  it("holds replies and releases them in the chosen order", async () => {
    await control("POST", "hold", { path: "/runtime-config/public" });
    const first = call("GET", "/runtime-config/public?n=1");
    const second = call("GET", "/runtime-config/public?n=2");
    await expect.poll(async () => (await control("GET", "held")).body.held.length).toBe(2);
    const held = (await control("GET", "held")).body.held as Array<{ id: number }>;
    const released = await control("POST", "release", { ids: [held[1]!.id, held[0]!.id] });
    expect(released.body.released).toEqual([held[1]!.id, held[0]!.id]);
    await Promise.all([first, second]);
    const answered = service.state.requests.map((r) => [r.query.n, r.answered]);
    expect(answered).toEqual([
      ["1", 2],
      ["2", 1],
    ]);
  });

  it("resets the log, the rules and the tokens", async () => {
    const token = await signIn();
    await control("POST", "fail", { operation: "usersHandler", status: 500 });
    await control("POST", "reset");
    expect((await control("GET", "requests")).body.requests).toEqual([]);
    expect((await call("GET", "/users/profile", { token })).status).toBe(401);
    const fresh = await signIn();
    expect((await call("GET", "/users/profile", { token: fresh })).status).toBe(200);
  });

  it.each([
    ["a bad fail rule", "fail", { operation: "x", status: 42 }],
    ["a rule without target", "delay", { ms: 10 }],
  ])("refuses %s", async (_, action, body) => {
    expect((await control("POST", action, body)).status).toBe(400);
  });

  it("refuses requests sent by a web page", async () => {
    const res = await call("GET", "/__control/requests", { headers: { Origin: "http://evil.example" } });
    expect(res.status).toBe(403);
  });
});

describe("real-time socket", () => {
  function open(path: string): Promise<{ ws: SocketLike; messages: Array<Record<string, unknown>> }> {
    const ws = new WebSocket(service.url.replace("http:", "ws:") + path);
    const messages: Array<Record<string, unknown>> = [];
    ws.onmessage = (event) => messages.push(JSON.parse(String(event.data)));
    return new Promise((resolve, reject) => {
      ws.onopen = () => resolve({ ws, messages });
      ws.onerror = () => reject(new Error(`socket on ${path} failed`));
    });
  }
  async function until(check: () => boolean) {
    for (let i = 0; i < 200 && !check(); i++) await new Promise((r) => setTimeout(r, 5));
    expect(check()).toBe(true);
  }

  it("authenticates a token the service issued and delivers what the control API pushes", async () => {
    const token = await signIn();
    const { ws, messages } = await open("/ws");
    ws.send(JSON.stringify({ type: "authenticate", token }));
    await until(() => messages.some((m) => m.type === "authenticate"));
    expect(messages.find((m) => m.type === "authenticate")).toMatchObject({ success: true });

    expect((await control("POST", "ws/push", { message: { type: "incoming_ring", ring_id: "r1" } })).status).toBe(200);
    await until(() => messages.some((m) => m.type === "incoming_ring"));
    expect((await control("GET", "ws/frames")).body.frames.map((f: { frame: { type: string } }) => f.frame.type)).toContain(
      "authenticate",
    );
    ws.close();
  });

  it("lists the open sockets with who opened them", async () => {
    const token = await signIn();
    // ws takes upgrade headers as its second argument.
    const WithHeaders = WebSocket as unknown as new (url: string, options: { headers: Record<string, string> }) => SocketLike;
    const connect = (headers: Record<string, string>) =>
      new Promise<SocketLike>((resolve, reject) => {
        const ws = new WithHeaders(service.url.replace("http:", "ws:") + "/ws", { headers });
        ws.onopen = () => resolve(ws);
        ws.onerror = () => reject(new Error("socket failed"));
      });
    const page = await connect({ Origin: "quillmere://localhost", "User-Agent": "WebKit page" });
    const native = await connect({ "User-Agent": "native client" });
    native.send(JSON.stringify({ type: "authenticate", token }));
    type Listed = { number: number; origin: string | null; userAgent: string | null; authenticated: boolean };
    const listedOnce = async (check: (list: Listed[]) => boolean) => {
      let list: Listed[] = [];
      for (let i = 0; i < 200; i++) {
        list = (await control("GET", "ws/connections")).body.connections;
        if (check(list)) break;
        await new Promise((r) => setTimeout(r, 5));
      }
      return list;
    };
    expect(await listedOnce((list) => list.some((c) => c.authenticated))).toEqual([
      { number: 1, origin: "quillmere://localhost", userAgent: "WebKit page", authenticated: false },
      { number: 2, origin: null, userAgent: "native client", authenticated: true },
    ]);

    page.close();
    expect((await listedOnce((list) => list.length === 1)).map((c) => c.number)).toEqual([2]);
    native.close();
  });

  it("refuses a token it never issued", async () => {
    const { ws, messages } = await open("/ws");
    ws.send(JSON.stringify({ type: "authenticate", token: "made-up" }));
    await until(() => messages.some((m) => m.type === "authenticate"));
    expect(messages[0]?.success).not.toBe(true);
    expect(messages[0]?.errors).toEqual([expect.objectContaining({ title: "Authentication failed" })]);
    ws.close();
  });

  it("refuses upgrades on other paths instead of leaving them open", async () => {
    await expect(open("/elsewhere")).rejects.toThrow();
  });

  it("rejects malformed socket control requests", async () => {
    expect((await control("POST", "ws/push", { message: {} })).status).toBe(400);
    expect((await control("POST", "ws/close", {})).status).toBe(400);
  });
});
