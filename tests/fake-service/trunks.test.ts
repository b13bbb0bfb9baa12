// @vitest-environment node
import { describe, expect, it } from "vitest";
import { startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";

const START = Date.UTC(2026, 11, 16, 12, 0, 0);

function setUp() {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  let now = START;
  const areas = startAreas({ fixtures, push: (m: any) => pushed.push(m), startedAt: START, at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(now), url: () => "http://127.0.0.1:4100" });
  const h = areas.handlers as Record<string, (ctx: any) => [number, any]>;
  const call = (op: string, params: any = {}, body?: unknown) => h[op]!({ params, body, url: new URL("http://x/") });
  const control = (action: string, body: unknown = {}) => areas.control[action]!(body);
  const changes = () => pushed.flatMap((m) => m.changes ?? []);
  return { areas, call, control, pushed, changes, fixtures, tick: (ms: number) => (now += ms) };
}

describe("trunks stand-in", () => {
  it("seeds every kind of trunk, their numbers and the desk phones in each state", () => {
    const { areas, fixtures } = setUp();
    const rows = areas.seeds();
    const trunks = rows.filter((c) => c.entity === "byo_trunk").map((c) => c.payload);
    expect(trunks.map((t) => [t.auth_kind, t.registration_status, t.active, t.auth_username !== null])).toEqual([
      ["ip", null, true, false],
      ["digest", "registered", true, true],
      ["digest", "rejected", true, true],
      ["digest", null, false, true],
      ["digest", "registering", true, false],
    ]);
    expect(trunks[0].minted_host).toMatch(/trunks\.quillmere\.test$/);
    expect(trunks[0].number_count).toBe(2);
    const phones = rows.filter((c) => c.entity === "sip_device").map((c) => c.payload);
    const expiry = (id: string) => phones.find((p) => p.id === id)?.registration_expires_at;
    expect(Date.parse(expiry("sip_front")) > START).toBe(true);
    expect(Date.parse(expiry("sip_lobby")) < START).toBe(true);
    expect(expiry("sip_conference")).toBeNull();
    expect(fixtures.deskPhones.find((p: any) => p.id === "sip_back").enabled).toBe(false);
  });

  it.each([
    ["retry on an IP trunk", "retryByoTrunk", { trunk_id: "trk_ip" }, undefined, 400],
    ["retry while off", "retryByoTrunk", { trunk_id: "trk_off" }, undefined, 400],
    ["delete while numbers arrive", "deleteByoTrunk", { trunk_id: "trk_ip" }, undefined, 400],
    ["101 numbers", "addTrunkNumbers", { trunk_id: "trk_off" }, { numbers: Array.from({ length: 101 }, (_, i) => `+1555020${String(i).padStart(4, "0")}`) }, 400],
    ["a number that is not E.164", "addTrunkNumbers", { trunk_id: "trk_off" }, { numbers: ["555 0100"] }, 400],
    ["a number already here", "addTrunkNumbers", { trunk_id: "trk_off" }, { numbers: ["+12025550101"] }, 400],
    ["an unknown trunk", "setByoTrunkActive", { trunk_id: "trk_none" }, { active: true }, 404],
    ["an unknown desk phone", "updateSipDevice", { device_id: "sip_none" }, { enabled: true }, 404],
    ["an unknown desk phone field", "updateSipDevice", { device_id: "sip_front" }, { colour: "red" }, 400],
  ])("refuses %s", (_name, op, params, body, status) => {
    const { call } = setUp();
    expect(call(op, params, body)[0]).toBe(status);
  });

  it("keeps a password exactly as sent and pushes each changed trunk with its numbers", () => {
    const { call, control, changes } = setUp();
    const [status, answer] = call("createByoTrunk", {}, { name: "New", termination_host: "sip.new.test", auth_kind: "digest", auth_username: "1", auth_password: " pa ss ", use_srtp: false });
    expect(status).toBe(200);
    expect(control("GET trunks")[1].credentials[answer.data.id].auth_password).toBe(" pa ss ");
    call("addTrunkNumbers", { trunk_id: answer.data.id }, { numbers: ["+15550109000", "+15550109001"] });
    expect(changes().filter((c) => c.entity === "byo_trunk_number")).toHaveLength(2);
    expect(changes().at(-3)).toMatchObject({ entity: "byo_trunk", payload: { number_count: 2 } });
    const ip = call("createByoTrunk", {}, { name: "IP", termination_host: "sip.ip.test", auth_kind: "ip", use_srtp: true })[1].data;
    expect(ip.minted_host).toMatch(/trunks\.quillmere\.test$/);
  });

  it("pushes a phone's new expiry and a trunk's registration from the control routes; a reset restores both", () => {
    const { areas, control, changes, fixtures } = setUp();
    control("POST trunks/desk-phone", { id: "sip_front", expires_in_ms: 3000 });
    control("POST trunks/registration", { id: "trk_digest", registration_status: "unreachable", registration_code: 408, registration_detail: "Request Timeout" });
    expect(changes().map((c) => [c.entity, c.entity_id])).toEqual([["sip_device", "sip_front"], ["byo_trunk", "trk_digest"]]);
    areas.reset();
    expect(Date.parse(fixtures.deskPhones.find((p: any) => p.id === "sip_front").registration_expires_at)).toBeGreaterThan(START + 60_000);
    expect(control("GET trunks")[1].trunks.find((t: any) => t.id === "trk_digest").registration_status).toBe("registered");
  });

  it("answers five alert recipients, and a scripted 403", () => {
    const { call, control } = setUp();
    expect(call("getDeskPhoneAlerts", { device_id: "sip_lobby" })[1].data.recipients).toHaveLength(5);
    control("POST trunks/alerts", { status: 403 });
    expect(call("getDeskPhoneAlerts", { device_id: "sip_lobby" })[0]).toBe(403);
  });
});
