// @vitest-environment node
import { describe, expect, it } from "vitest";
import { startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { startFakeService } from "./server.mjs";
import { publicHttpsUrl } from "./receptionist-skills.mjs";

const START = Date.UTC(2026, 11, 16, 12, 0, 0);
const route = { errors: { 400: "Invalid request body", 404: "Not found" } };

function setUp() {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  const areas = startAreas({ fixtures, push: (m: any) => pushed.push(m), startedAt: START, at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(START), url: () => "http://127.0.0.1:4100" });
  const h = areas.handlers as Record<string, (ctx: any) => [number, any]>;
  const call = (name: string, params: Record<string, string> = {}, body?: unknown) => h[name]!({ route: { ...route, errors: { ...route.errors, 400: name === "switchCalendar" ? "It needs reconnecting, not switching on" : name === "connectCalendar" ? "The key did not work" : "Invalid request body" } }, params, body });
  return { areas, call, pushed };
}

const tool = { name: "Book", description: "When they want a slot", url: "https://hooks.example.test/book", parameters: [] as unknown[] };
const value = (name: string) => ({ name, kind: "string", description: "d", required: false, example: "" });

describe("receptionist skills area", () => {
  it("seeds the Main line's skills, tools and its catalogue; booking is unavailable on a number without a booking", () => {
    const { call } = setUp();
    const skills = call("listSkills", { receptionist_id: "air_main" })[1].data.skills;
    expect(skills.map((s: any) => [s.name, s.enabled, s.tools.length])).toEqual([["Speak to sales", true, 2], ["Opening hours", true, 2], ["Returns", false, 0]]);
    expect(call("listCustomTools", { receptionist_id: "air_main" })[1].data.tools.map((t: any) => [t.name, t.parameters.length, t.enabled])).toEqual([["Book a viewing", 3, true], ["Ping the office", 0, false]]);
    const catalogue = (id: string) => call("getAiReceptionist", { phone_number_id: id })[1].data.tools;
    expect(catalogue("pn_demo").find((t: any) => t.tool === "book_appointment")).toMatchObject({ available: true, requirement: null });
    expect(catalogue("pn_support").find((t: any) => t.tool === "book_appointment")).toMatchObject({ available: false, requirement: expect.any(String) });
    expect(call("listSkills", { receptionist_id: "air_nowhere" })[0]).toBe(404);
  });

  it.each([
    ["no name", { name: " ", instructions: "Do it" }],
    ["no instructions", { name: "A", instructions: "" }],
    ["an action of an unknown tool", { name: "A", instructions: "x", tools: [{ id: "a", tool: "fly" }] }],
  ])("refuses a skill with %s", (_, body) => {
    expect(setUp().call("createSkill", { receptionist_id: "air_main" }, body)[0]).toBe(400);
  });

  it("creates, updates and deletes a skill; unknown ids are 404", () => {
    const { call } = setUp();
    const [status, reply] = call("createSkill", { receptionist_id: "air_main" }, { name: " Pricing ", instructions: " Say the price ", tools: [] });
    expect(status).toBe(200);
    expect(reply.data).toMatchObject({ name: "Pricing", instructions: "Say the price", emoji: "🎯", enabled: true });
    const id = reply.data.id;
    expect(call("updateSkill", { receptionist_id: "air_main", skill_id: id }, { name: "Pricing", instructions: "x", enabled: false })[1].data.enabled).toBe(false);
    expect(call("deleteSkill", { receptionist_id: "air_main", skill_id: id })[0]).toBe(200);
    expect(call("deleteSkill", { receptionist_id: "air_main", skill_id: id })[0]).toBe(404);
    expect(call("updateSkill", { receptionist_id: "air_main", skill_id: "sk_gone" }, { name: "a", instructions: "b" })[0]).toBe(404);
  });

  it.each([
    ["an http address", { ...tool, url: "http://hooks.example.test/book" }, 400],
    ["a loopback address", { ...tool, url: "https://127.0.0.1/hook" }, 400],
    ["a 10/8 address", { ...tool, url: "https://10.1.2.3/hook" }, 400],
    ["localhost", { ...tool, url: "https://localhost:8443/hook" }, 400],
    ["a value asked for twice", { ...tool, parameters: [value("date"), value("date")] }, 400],
    ["a bad value name", { ...tool, parameters: [value("1st")] }, 400],
    ["eleven values", { ...tool, parameters: Array.from({ length: 11 }, (_, i) => value(`v${i}`)) }, 400],
    ["ten values", { ...tool, parameters: Array.from({ length: 10 }, (_, i) => value(`v${i}`)) }, 200],
    ["a public https address", tool, 200],
  ])("a custom tool with %s answers %i", (_, body, status) => {
    expect(setUp().call("createCustomTool", { receptionist_id: "air_main" }, body)[0]).toBe(status);
  });

  it.each([
    ["https://hooks.example.test/x", true],
    ["https://192.168.1.4/x", false],
    ["https://172.20.0.1/x", false],
    ["https://[::1]/x", false],
    ["ftp://hooks.example.test/x", false],
    ["not a url", false],
  ])("publicHttpsUrl(%s) is %s", (url, expected) => {
    expect(publicHttpsUrl(url)).toBe(expected);
  });

  it("lists sources per number, attaches and detaches, and serves the file on its own address", () => {
    const { call, pushed } = setUp();
    const list = (id: string) => call("listReceptionistKnowledgeSources", { phone_number_id: id })[1].data.sources;
    expect(list("pn_demo").map((s: any) => [s.id, s.attached_to_receptionist])).toEqual([["ks_faq", true], ["ks_policy", false], ["ks_prices", false]]);
    expect(list("pn_support").every((s: any) => !s.attached_to_receptionist)).toBe(true);
    expect(list("pn_demo")[2].file).toEqual({ name: "price-list.pdf", mime_type: "application/pdf", url: "http://127.0.0.1:4100/__receptionist/files/price-list.pdf" });
    expect(call("attachKnowledgeSource", { phone_number_id: "pn_support", source_id: "ks_policy" })[1].data.attached_to_receptionist).toBe(true);
    expect(list("pn_support")[1].attached_to_receptionist).toBe(true);
    expect(call("detachKnowledgeSource", { phone_number_id: "pn_demo", source_id: "ks_faq" })[0]).toBe(200);
    expect(list("pn_demo")[0].attached_to_receptionist).toBe(false);
    expect(call("attachKnowledgeSource", { phone_number_id: "pn_demo", source_id: "ks_gone" })[0]).toBe(404);
    const [, created] = call("createKnowledgeSource", {}, { name: "New", content: "<p>x</p>", content_format: "html", source_type: "text" });
    expect(pushed.at(-1).changes[0]).toMatchObject({ entity: "knowledge_source", entity_id: created.data.id });
    expect(call("createKnowledgeSource", {}, { name: "", content: "x" })[0]).toBe(400);
  });

  it("calendars: a bad key, a good key, the key of the account to reconnect, switching a reconnect one, a read-only target", () => {
    const { call, pushed, areas } = setUp();
    expect(call("connectCalendar", {}, { provider: "calcom", api_key: "nope" })).toEqual([400, expect.objectContaining({ message: "The key did not work" })]);
    expect(call("switchCalendar", { connection_id: "cal_calcom" }, { on: true })[1].message).toBe("It needs reconnecting, not switching on");
    const [, again] = call("connectCalendar", {}, { provider: "calcom", api_key: "cal_live_demo1234" });
    expect(again.data).toMatchObject({ id: "cal_calcom", state: "on", state_reason: null });
    const [, fresh] = call("connectCalendar", {}, { provider: "calcom", api_key: "cal_live_zzzz9999" });
    expect(fresh.data.id).not.toBe("cal_calcom");
    expect(pushed.at(-1).changes[0].entity).toBe("calendar_connection");
    const booking = { connection_id: "cal_google", target_ref: "holidays", target_label: "Holidays", duration_minutes: 30, conflict_refs: [], buffer_minutes: 0, minimum_notice_minutes: 0, increment_minutes: 15, window_days: 7, blocked_periods: [] };
    expect(call("updateNumberBooking", { phone_number_id: "pn_demo" }, booking)[0]).toBe(400);
    expect(call("updateNumberBooking", { phone_number_id: "pn_demo" }, { ...booking, target_ref: "team" })[0]).toBe(200);
    expect(call("listCalendarTargets", { connection_id: "cal_nowhere" })[0]).toBe(404);
    // Disconnecting leaves the booking naming it; the catalogue stops offering booking.
    call("disconnectCalendar", { connection_id: "cal_google" });
    expect(call("getNumberBooking", { phone_number_id: "pn_demo" })[1].data.connection_id).toBe("cal_google");
    expect(call("getAiReceptionist", { phone_number_id: "pn_demo" })[1].data.tools.find((t: any) => t.tool === "book_appointment").available).toBe(false);
    areas.reset();
    expect(call("listCalendars")[1].data.calendars.map((c: any) => c.state)).toEqual(["on", "reconnect", "off"]);
  });

  it("the Google start answers an https address on a .invalid host and its return adds the connection live", () => {
    const { call, areas, pushed } = setUp();
    const address = new URL(call("startGoogle")[1].data.authorize_url);
    expect(address.protocol).toBe("https:");
    expect(address.hostname.endsWith(".invalid")).toBe(true);
    const [status] = areas.control["POST calendars/google-return"]!({ state: address.searchParams.get("state"), account: "new@demo-team.test" });
    expect(status).toBe(200);
    expect(pushed.at(-1).changes[0]).toMatchObject({ entity: "calendar_connection", payload: { provider: "google", account_label: "new@demo-team.test", state: "on" } });
    expect(areas.seeds().filter((c: any) => c.entity === "calendar_connection")).toHaveLength(4);
  });

  it("keeps api keys out of the request log", async () => {
    const service = await startFakeService({ port: 0 });
    try {
      const post = (path: string, body: unknown, token?: string) => fetch(service.url + path, { method: "POST", headers: { "Content-Type": "application/json", ...(token ? { Authorization: `Bearer ${token}` } : {}) }, body: JSON.stringify(body) }).then((r) => r.json());
      const login = await post("/auth/login-with-password", { email: "demo@quillmere.test", password: "demo-password" });
      const reply = await post("/teams/calendars", { provider: "calcom", api_key: "cal_live_secret99", apiKey: "cal_live_other99" }, login.data.token);
      expect(reply.success).toBe(true);
      const log = await fetch(`${service.url}/__control/requests`).then((r) => r.json());
      expect(log.requests.at(-1).body).toEqual({ provider: "calcom", api_key: "[redacted]", apiKey: "[redacted]" });
      expect(JSON.stringify(log)).not.toContain("secret99");
    } finally {
      await service.close();
    }
  });
});
