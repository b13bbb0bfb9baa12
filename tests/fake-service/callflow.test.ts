// @vitest-environment node
import { describe, expect, it } from "vitest";
import { startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { initialChanges } from "./history-sync.mjs";

const errors = { 400: "A step is invalid", 404: "Phone number not found", 409: "Someone published a newer version since this one was opened" };
const route = { errors };
const START = Date.UTC(2026, 11, 16, 12, 0, 0);

function setUp() {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  const areas = startAreas({
    fixtures,
    push: (m: any) => pushed.push(m),
    startedAt: START,
    at: (ms: number) => new Date(START + ms).toISOString(),
    now: () => new Date(START + 60_000),
    url: () => "http://127.0.0.1:4100",
  });
  const h = areas.handlers as Record<string, (ctx: any) => [number, any]>;
  const get = (id: string) => h.getCallFlow!({ route, params: { phone_number_id: id } });
  const publish = (id: string, body: unknown) => h.publishCallFlow!({ route, params: { phone_number_id: id }, body });
  const control = (action: string, body: unknown = {}) => areas.control[action]!(body);
  const number = (id: string) => fixtures.phoneNumbers.find((n: any) => n.id === id);
  return { areas, h, get, publish, control, pushed, fixtures, number };
}

/** A valid one-step body on top of `version`. */
const oneStep = (version: number, config: Record<string, unknown> = { node_type: "end_call", unavailable_sound_id: null }) => ({
  expected_version: version,
  root_node_id: "a",
  canvas: { version: 1, nodes: [], edges: [] },
  steps: [{ id: "a", config }],
});

describe("the stand-in's call flows", () => {
  it("answers each number's record: seeded, never published, unknown", () => {
    const { get, h } = setUp();
    const [, support] = get("pn_support");
    expect(support.data).toMatchObject({ id: "cf_support", version: 3, published_by: "usr_sam", published_at: new Date(START - 86_400_000).toISOString(), root_node_id: "sd_menu" });
    expect(support.data.canvas.nodes.find((n: any) => n.id === "sd_welcome").data.soundUrl).toBe("http://127.0.0.1:4100/__sounds/clip?id=snd_tts_welcome");
    expect(get("pn_demo")[1].data).toEqual({ id: "cf_pn_demo", version: 0, published_by: null, published_at: null, root_node_id: null, canvas: null });
    expect(get("pn_nope")[0]).toBe(404);

    const [, old] = get("pn_old_menu");
    expect(old.data).toMatchObject({ version: 5, canvas: null, root_node_id: "om_menu" });
    const [, nodes] = h.listNodes!({ route: { errors: { 404: "Call flow not found" } }, params: { call_flow_id: old.data.id } });
    expect(nodes.data.nodes.map((n: any) => n.id)).toContain("om_survey");
    expect(h.listNodes!({ route: { errors: { 404: "Call flow not found" } }, params: { call_flow_id: "cf_nope" } })[0]).toBe(404);
  });

  it("carries the versions and the new number in the first sync", () => {
    const { fixtures } = setUp();
    const rows = initialChanges(fixtures).filter((c: any) => c.entity === "phone_number");
    const byId = Object.fromEntries(rows.map((c: any) => [c.entity_id, c.payload]));
    expect(byId.pn_support).toMatchObject({ call_flow_version: 3, call_flow_id: "cf_support" });
    expect(byId.pn_old_menu).toMatchObject({ name: "Old menu", sms_status: "supported", call_flow_enabled: true, call_flow_version: 5 });
    expect(byId.pn_demo.call_flow_version).toBeUndefined();
  });

  it.each([
    ["an unknown number", "pn_nope", oneStep(0), 404],
    ["a version that is not the current one", "pn_support", oneStep(2), 409],
    ["a body that is not an object", "pn_demo", [], 400],
    ["a body without steps", "pn_demo", { expected_version: 0, root_node_id: null }, 400],
    ["an unknown node type", "pn_demo", oneStep(0, { node_type: "teleport" }), 400],
    ["a step listed twice", "pn_demo", { ...oneStep(0), steps: [oneStep(0).steps[0], oneStep(0).steps[0]] }, 400],
    ["a root naming no step", "pn_demo", { ...oneStep(0), root_node_id: "b" }, 400],
    ["a branch naming no step", "pn_demo", oneStep(0, { node_type: "play_audio", sound_id: "snd_main_greeting", delay_ms: 0, next_node_id: "b" }), 400],
    ["a menu key naming no step", "pn_demo", oneStep(0, { node_type: "dtmf_router", prompt_sound_id: "s", mappings: { "1": "b" } }), 400],
    ["a ring target without its id", "pn_demo", oneStep(0, { node_type: "ring", ring_strategy: "random", targets: [{ kind: "user", ring_timeout_seconds: null }] }), 400],
    ["a ring target listed twice", "pn_demo", oneStep(0, { node_type: "ring", ring_strategy: "random", targets: [{ kind: "pstn", pstn_number: "+15550100777" }, { kind: "pstn", pstn_number: "+15550100777" }] }), 400],
    ["a forward number that is not E.164", "pn_demo", oneStep(0, { node_type: "forward", phone_number: "020 7946 0123" }), 400],
    ["custom hours in HH:MM", "pn_demo", oneStep(0, { node_type: "business_hours", source: "custom", days: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map((d) => ({ day_of_week: d, closed_all_day: false, from_time: "09:00", to_time: "17:00" })) }), 400],
    ["custom hours of six days", "pn_demo", oneStep(0, { node_type: "business_hours", source: "custom", days: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"].map((d) => ({ day_of_week: d, closed_all_day: true, from_time: null, to_time: null })) }), 400],
    ["a blank text", "pn_demo", oneStep(0, { node_type: "send_sms", body: "  ", next_node_id: null }), 400],
    ["a greeting that is gone", "pn_demo", oneStep(0, { node_type: "voicemail", voicemail_id: "vmc_deleted" }), 400],
  ])("refuses %s", (_name, numberId, body, status) => {
    const { publish, pushed, get } = setUp();
    expect(publish(numberId, body)[0]).toBe(status);
    expect(pushed).toEqual([]);
    if (numberId !== "pn_nope") expect(get(numberId)[1].data.version).toBe(numberId === "pn_support" ? 3 : 0);
  });

  it("publishes a new version by the signed-in user and pushes the number row", () => {
    const { publish, pushed, number, h, get } = setUp();
    const [status, answer] = publish("pn_demo", oneStep(0, { node_type: "voicemail", voicemail_id: "vmc_main" }));
    expect(status).toBe(200);
    expect(answer.data).toMatchObject({ id: "cf_pn_demo", version: 1, published_by: "usr_demo", published_at: new Date(START + 60_000).toISOString(), root_node_id: "a", canvas: { version: 1 } });
    expect(number("pn_demo")).toMatchObject({ call_flow_version: 1, call_flow_id: "cf_pn_demo" });
    expect(pushed).toHaveLength(1);
    expect(pushed[0]).toMatchObject({ type: "history_sync_frame", changes: [{ entity: "phone_number", entity_id: "pn_demo", payload: { call_flow_version: 1 } }] });
    expect(h.listNodes!({ route, params: { call_flow_id: "cf_pn_demo" } })[1].data.nodes).toEqual([{ id: "a", node_type: "voicemail", config: { voicemail_id: "vmc_main" } }]);
    // The old version is now stale.
    expect(publish("pn_demo", oneStep(0))[0]).toBe(409);
    expect(get("pn_demo")[1].data.version).toBe(1);
  });

  it("lets a teammate publish, with or without the live row, and resets", () => {
    const { control, pushed, get, areas, number, publish } = setUp();
    const [, quiet] = control("POST callflow/publish", { phone_number_id: "pn_support", announce: false });
    expect(quiet).toMatchObject({ version: 4, published_by: "usr_sam" });
    expect(quiet.canvas.nodes.at(-1)).toMatchObject({ id: "teammate_step_4", data: { kind: "end_call" } });
    expect(pushed).toEqual([]);
    expect(publish("pn_support", oneStep(3))[0]).toBe(409);
    control("POST callflow/publish", { phone_number_id: "pn_support", user_id: "usr_rita" });
    expect(pushed[0].changes[0].payload).toMatchObject({ id: "pn_support", call_flow_version: 5 });
    expect(control("GET callflow")[1].publishes.map((p: any) => [p.user_id, p.version, p.announced])).toEqual([
      ["usr_sam", 4, false],
      ["usr_rita", 5, true],
    ]);
    expect(control("POST callflow/publish", { phone_number_id: "pn_nope" })[0]).toBe(404);

    areas.reset();
    expect(get("pn_support")[1].data.version).toBe(3);
    expect(number("pn_support").call_flow_version).toBe(3);
    expect(number("pn_old_menu")).toMatchObject({ name: "Old menu", call_flow_version: 5 });
    expect(control("GET callflow")[1].publishes).toEqual([]);
  });
});

describe("what the call-flow editor reads beside the flows", () => {
  it("serves announcement voices with playable previews, a receptionist per number, extensions, two queues and the editor's flags", () => {
    const { h, areas, fixtures } = setUp();
    const [, voices] = h.listCallQueueVoices!({ route, params: {} });
    expect(voices.data.voices.map((v: any) => v.preview_url)).toEqual(["http://127.0.0.1:4100/__sounds/clip?id=snd_tts_welcome", "http://127.0.0.1:4100/__sounds/clip?id=snd_main_greeting"]);
    const receptionist = (id: string) => h.getAiReceptionist!({ route, params: { phone_number_id: id } })[1].data;
    expect(receptionist("pn_support")).toMatchObject({ receptionist: { voice_id: "voice_theo" }, first_message_override_supported: true });
    expect(receptionist("pn_old_menu")).toMatchObject({ receptionist: null, first_message_override_supported: false });
    const seeded = [...initialChanges(fixtures), ...areas.seeds()];
    expect(seeded.filter((c: any) => c.entity === "ai_receptionist").map((c: any) => c.payload.phone_number_id)).toEqual(["pn_demo", "pn_support"]);
    const extensions = seeded.filter((c: any) => c.entity === "team_user" && c.payload.extension).map((c: any) => c.payload.extension);
    expect(extensions.sort()).toEqual(["101", "102", "12"]);
    expect(new Set(seeded.filter((c: any) => c.entity === "call_queue").map((c: any) => c.entity_id))).toEqual(new Set(["cq_sales", "cq_billing", "cq_support", "cq_overflow"]));
    expect(fixtures.answers.runtimeConfigHandler.config).toMatchObject({
      enable_call_queues: true,
      enable_extensions: true,
      enable_last_agent_node: true,
      enable_rich_flow_steps_web: true,
      enable_ring_step_sound: true,
      enable_ai_receptionist: true,
    });
  });
});
