// @vitest-environment node
import { describe, expect, it } from "vitest";
import { startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { startFakeService } from "./server.mjs";

const START = Date.UTC(2026, 11, 16, 12, 0, 0);

function setUp() {
  const pushed: any[] = [];
  const areas = startAreas({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), startedAt: START, at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(START), url: () => "http://127.0.0.1:4100" });
  const h = areas.handlers as Record<string, (ctx: any) => [number, any]>;
  const call = (op: string, params: any = {}, body?: unknown, query = "") => h[op]!({ params, body, url: new URL(`http://x/${query}`), route: { errors: { 400: "", 404: "" } } });
  return { areas, call, pushed, control: (a: string, b: unknown = {}) => areas.control[a]!(b) };
}

describe("developer stand-in", () => {
  it("answers a key's token once, refuses at the limit and an unknown scope, and a live key's delete", () => {
    const { call, control } = setUp();
    const [, list] = call("listApiKeys");
    expect(list.data).toMatchObject({ max_keys: 2, available_scopes: expect.arrayContaining(["messages:read"]) });
    expect(list.data.api_keys.some((k: any) => "token" in k)).toBe(false);
    expect(call("createApiKey", {}, { name: "X", scopes: ["nope"] })[0]).toBe(400);
    const [status, created] = call("createApiKey", {}, { name: "CI", scopes: ["calls:read"] });
    expect([status, created.data.token]).toEqual([200, expect.stringMatching(/^qm_live_/)]);
    expect(JSON.stringify(call("listApiKeys")[1])).not.toContain(created.data.token);
    expect(call("createApiKey", {}, { name: "Third", scopes: ["calls:read"] })[0]).toBe(400);
    expect(call("deleteApiKey", { key_id: "key_live" })[0]).toBe(400);
    control("POST developer/keys", { scopes: false });
    expect("available_scopes" in call("listApiKeys")[1].data).toBe(false);
  });

  it("seeds a webhook of each health, pages 120 deliveries and announces a test's delivery", () => {
    const { areas, call, pushed } = setUp();
    expect(areas.seeds().filter((c) => c.entity === "webhook").map((c) => c.payload.health).sort()).toEqual(["delivering", "failing", "new", "off", "stopped"]);
    const page = (cursor?: string) => call("listTeamWebhookDeliveries", { webhook_id: "wh_delivering" }, undefined, `?limit=50${cursor ? `&cursor=${cursor}` : ""}`)[1].data;
    const first = page();
    const third = page(page(first.next_cursor).next_cursor);
    expect([first.deliveries.length, third.deliveries.length, third.next_cursor]).toEqual([50, 20, null]);
    call("testTeamWebhook", { webhook_id: "wh_delivering" });
    expect(pushed.at(-1)).toEqual({ type: "webhook_log_moved", webhook_id: "wh_delivering" });
    expect(call("testTeamWebhook", { webhook_id: "wh_off" })[0]).toBe(400);
    expect(call("retryTeamWebhookDelivery", { webhook_id: "wh_stopped", delivery_id: "dlv_s1" })[0]).toBe(400);
    expect(call("revealTeamWebhookSecret", { webhook_id: "wh_new" })[1].data.secret).toMatch(/^whsec_/);
  });

  it.each(["__proto__", "constructor", "toString", "hasOwnProperty"])("a webhook id %s in the path is an unknown webhook", (id) => {
    const { call } = setUp();
    expect(call("listTeamWebhookDeliveries", { webhook_id: id }, undefined, "?limit=50")[1].data).toEqual({ deliveries: [], next_cursor: null });
    expect(call("getTeamWebhookDelivery", { webhook_id: id, delivery_id: "dlv_1" })[0]).toBe(404);
    expect(call("retryTeamWebhookDelivery", { webhook_id: id, delivery_id: "dlv_1" })[0]).toBe(404);
  });

  it("serves the consent routes outside the operation table, with CORS and the bearer token", async () => {
    const service = await startFakeService({ port: 0 });
    try {
      const login = await fetch(`${service.url}/auth/login-with-password`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }) }).then((r) => r.json());
      const auth = { Authorization: `Bearer ${login.data.token}`, Origin: "http://127.0.0.1:9" };
      const details = await fetch(`${service.url}/oauth/consent-details?client_id=app_demo&redirect_uri=&scope=calls:read`, { headers: auth });
      expect([details.status, details.headers.get("access-control-allow-origin")]).toEqual([200, "http://127.0.0.1:9"]);
      expect(await details.json()).toMatchObject({ client_name: "Ledger Sync", redirect_host: "ledger.example.com", scopes: ["calls:read"] });
      const unknown = await fetch(`${service.url}/oauth/approve`, { method: "POST", headers: { ...auth, "Content-Type": "application/json" }, body: JSON.stringify({ client_id: "nobody" }) });
      expect([unknown.status, (await unknown.json()).error.message]).toEqual([400, "Unknown app"]);
      // A client id from a link is only ever a name of a registered app.
      for (const hostile of ["__proto__", "constructor", "toString", "hasOwnProperty"]) {
        const read = await fetch(`${service.url}/oauth/consent-details?client_id=${hostile}&scope=calls:read`, { headers: auth });
        expect([hostile, read.status]).toEqual([hostile, 400]);
        const approve = await fetch(`${service.url}/oauth/approve`, { method: "POST", headers: { ...auth, "Content-Type": "application/json" }, body: JSON.stringify({ client_id: hostile, approved: true }) });
        expect([hostile, approve.status]).toEqual([hostile, 400]);
      }
      const signedOut = await fetch(`${service.url}/oauth/consent-details?client_id=app_demo`);
      expect(signedOut.status).toBe(401);
    } finally {
      await service.close();
    }
  });
});
