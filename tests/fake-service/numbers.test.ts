// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { loadFixtures } from "./fixtures.mjs";
import { startFakeService, type FakeService } from "./server.mjs";

let service: FakeService;
let token: string;

async function call(method: string, path: string, body?: unknown) {
  const headers: Record<string, string> = { Authorization: `Bearer ${token}` };
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const res = await fetch(service.url + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return { status: res.status, body: await res.json() };
}
const control = (path: string, body: unknown) =>
  fetch(`${service.url}/__control/${path}`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) }).then((r) => r.json());

beforeEach(async () => {
  service = await startFakeService({ port: 0 });
  const res = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
  });
  token = (await res.json()).data.token;
});
afterEach(() => service.close());

const week = (from = "09:00") =>
  ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map((d) => ({ day_of_week: d, closed_all_day: false, from_time: from, to_time: "17:00" }));

describe("numbers area", () => {
  it("keeps the demo line's status as the boolean the table stores", () => {
    const numbers = loadFixtures().phoneNumbers.filter((n: unknown) => typeof n === "object");
    expect(loadFixtures().account.phoneNumber.status).toBe(true);
    expect(numbers.every((n: { status?: unknown }) => n.status === undefined || typeof n.status === "boolean")).toBe(true);
  });

  it("applies a number write and answers the whole record, which the list then shows", async () => {
    const res = await call("PUT", "/phone-numbers/pn_demo", { status: false, ring_targets: [{ kind: "user", user_id: "usr_sam" }] });
    expect(res.status).toBe(200);
    expect(res.body.data).toMatchObject({ id: "pn_demo", name: "Main line", status: false, ring_targets: [{ kind: "user", user_id: "usr_sam", ring_timeout_seconds: null, ring_order: 0 }] });
    expect((await call("GET", "/phone-numbers/pn_demo")).body.data.status).toBe(false);
  });

  it.each([
    ["an unknown field", "/phone-numbers/pn_demo", "PUT", { owner: "x" }],
    ["a target twice", "/phone-numbers/pn_demo", "PUT", { ring_targets: [{ kind: "user", user_id: "a" }, { kind: "user", user_id: "a" }] }],
    ["an unknown timezone", "/phone-numbers/pn_demo/business-hours", "PUT", { enabled: true, timezone_id: "America/New_York", days: week() }],
    ["six days", "/phone-numbers/pn_demo/business-hours", "PUT", { enabled: true, timezone_id: "tz_eastern", days: week().slice(1) }],
    ["a body over the limit", "/phone-numbers/pn_demo/auto-replies", "PUT", { event: "missed_call", clock: "during_hours", enabled: true, body: "x".repeat(161) }],
    ["an unknown member", "/phone-numbers/pn_demo/users", "POST", { email: "nobody@quillmere.test" }],
  ])("refuses %s", async (_name, path, method, body) => {
    expect((await call(method, path, body)).status).toBe(400);
  });

  it("stores business hours with the zone of the given id and answers the record", async () => {
    const res = await call("PUT", "/phone-numbers/pn_demo/business-hours", { enabled: false, timezone_id: "tz_tokyo", days: week("08:00") });
    expect(res.body.data).toMatchObject({ phone_number_id: "pn_demo", enabled: false, timezone: { id: "tz_tokyo", name: "Tokyo" } });
    expect(res.body.data.special_dates).toHaveLength(2);
    expect((await call("GET", "/phone-numbers/pn_demo/business-hours")).body.data.timezone.id).toBe("tz_tokyo");
  });

  it("answers the timezone list under data.timezones, ids that are not zone names", async () => {
    const zones = (await call("GET", "/timezones")).body.data.timezones;
    expect(zones.length).toBeGreaterThan(3);
    expect(zones[0]).toMatchObject({ id: "tz_eastern", timezone_identifier: "America/New_York" });
  });

  it("adds and removes users by e-mail and id", async () => {
    const added = await call("POST", "/phone-numbers/pn_bare/users", { email: "KAI@quillmere.test" });
    expect(added.body.data.users.map((u: { user_id: string }) => u.user_id)).toEqual(["usr_kai"]);
    const removed = await call("DELETE", "/phone-numbers/pn_bare/users/usr_kai");
    expect(removed.body.data.users).toEqual([]);
  });

  it("replaces the auto-reply trigger and answers the pane", async () => {
    const res = await call("PUT", "/phone-numbers/pn_demo/auto-replies", { event: "missed_call", clock: "out_of_hours", enabled: true, body: "Back soon" });
    expect(res.body.data.triggers.find((t: { clock: string; event: string }) => t.event === "missed_call" && t.clock === "out_of_hours")).toMatchObject({ enabled: true, body: "Back soon" });
  });

  it("a fail rule can name a body field", async () => {
    await control("fail", { operation: "addUserToPhoneNumber", when: { email: "sam@quillmere.test" }, status: 500 });
    expect((await call("POST", "/phone-numbers/pn_bare/users", { email: "kai@quillmere.test" })).status).toBe(200);
    expect((await call("POST", "/phone-numbers/pn_bare/users", { email: "sam@quillmere.test" })).status).toBe(500);
  });

  it("reset brings back the seeded records", async () => {
    await call("PUT", "/phone-numbers/pn_demo", { name: "Renamed" });
    await call("PUT", "/phone-numbers/pn_demo/business-hours", { enabled: false, timezone_id: "tz_tokyo", days: week() });
    await control("reset", {});
    const res = await fetch(`${service.url}/auth/login-with-password`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email: "demo@quillmere.test", password: "demo-password" }),
    });
    token = (await res.json()).data.token;
    expect((await call("GET", "/phone-numbers/pn_demo")).body.data.name).toBe("Main line");
    expect((await call("GET", "/phone-numbers/pn_demo/business-hours")).body.data.timezone.id).toBe("tz_eastern");
  });
});
