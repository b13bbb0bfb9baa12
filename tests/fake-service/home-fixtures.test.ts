// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { loadFixtures, overlay } from "./fixtures.mjs";
import { initialChanges } from "./history-sync.mjs";
import { startFakeService, type FakeService } from "./server.mjs";

let service: FakeService;

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
});

afterEach(async () => {
  await service.close();
});

async function call(method: string, path: string, token?: string, body?: unknown) {
  const headers: Record<string, string> = {};
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: res.status, body: await res.json() };
}

async function signIn() {
  const res = await call("POST", "/auth/login-with-password", undefined, { email: "demo@quillmere.test", password: "demo-password" });
  return res.body.data.token as string;
}

describe("fixture overlays", () => {
  it.each<[string, unknown, unknown, unknown]>([
    ["objects merge key by key", { a: { b: 1, c: 2 } }, { a: { c: 3 } }, { a: { b: 1, c: 3 } }],
    ["lists are replaced", { a: [1, 2] }, { a: [3] }, { a: [3] }],
    ["new keys are added", { a: 1 }, { b: 2 }, { a: 1, b: 2 }],
  ])("%s", (_name, base, over, expected) => {
    expect(overlay(base, over)).toEqual(expected);
  });

  it("give the demo line its number column and texting status", () => {
    const fixtures = loadFixtures();
    expect(fixtures.account.phoneNumber).toMatchObject({ id: "pn_demo", phone_number: "+15550100100", sms_status: "enabled" });
    expect(fixtures.phoneNumbers.filter((n: unknown) => typeof n === "object").map((n: { sms_status: string }) => n.sms_status)).toContain("unsupported");
  });
});

describe("what the home reads from the stand-in", () => {
  it("lists the same members the first sync stores", async () => {
    const token = await signIn();
    const members = await call("GET", "/teams/users", token);
    const synced = initialChanges(loadFixtures()).filter((c) => c.entity === "team_user").map((c) => c.entity_id);
    expect(members.body.data.map((m: { id: string }) => m.id)).toEqual(synced);
  });

  it("first sync holds every number, the sender, the queue and the profile", () => {
    const entities = initialChanges(loadFixtures()).map((c) => `${c.entity}:${c.entity_id}`);
    expect(entities).toEqual(expect.arrayContaining(["phone_number:pn_demo", "phone_number:pn_support", "whatsapp_sender:wa_demo", "call_queue:cq_sales", "profile:usr_demo"]));
  });

  it("keeps profile changes until the next reset", async () => {
    const token = await signIn();
    const until = "2026-06-10T21:59:59.999Z";
    const patched = await call("PATCH", "/users/profile", token, { do_not_disturb_until: until });
    expect(patched.body.data).toMatchObject({ full_name: "Demo User", do_not_disturb_until: until, is_admin: true });
    expect((await call("GET", "/users/profile", token)).body.data.do_not_disturb_until).toBe(until);
    await fetch(`${service.url}/__control/reset`, { method: "POST" });
    const again = await signIn();
    expect((await call("GET", "/users/profile", again)).body.data.do_not_disturb_until).toBeNull();
  });

  it("refuses a profile change that is not an object", async () => {
    const token = await signIn();
    expect((await call("PATCH", "/users/profile", token, ["x"])).status).toBe(400);
  });
});
