// @vitest-environment node
import { describe, expect, it } from "vitest";
import { loadFixtures } from "./fixtures.mjs";
import { createQueuesArea } from "./queues.mjs";

const route = { errors: { 400: "Invalid request body", 403: "Forbidden - not a member", 404: "Call queue not found" } };
const START = Date.UTC(2026, 11, 16, 12, 0, 0);

function setUp() {
  const pushed: any[] = [];
  let t = START;
  const area = createQueuesArea({ fixtures: loadFixtures(), push: (m) => pushed.push(m), now: () => new Date(t), url: () => "http://127.0.0.1:4100" });
  const call = (name: string, params: Record<string, string> = {}, body?: unknown) => area.handlers[name]!({ route, params, body });
  const frames = () => pushed.flatMap((m) => m.changes);
  return { area, call, pushed, frames, tick: (ms: number) => (t += ms) };
}

describe("the stand-in's call queues", () => {
  it("seeds Sales from the home fixtures beside a ten-member queue and one nobody called", () => {
    const { area, call } = setUp();
    const ids = area.seeds().map((c) => c.entity_id);
    expect(ids).toEqual(expect.arrayContaining(["cq_sales", "cq_billing", "cq_support", "cq_overflow"]));
    expect(area.seeds().find((c) => c.entity_id === "cq_support").payload.member_user_ids).toHaveLength(10);
    expect(call("getCallQueueStats", { call_queue_id: "cq_sales" })[1].data.totals).toMatchObject({ offered: 10, interrupted: 2, connected: 6, abandoned: 2, answered_within_target: 3 });
    expect(call("getCallQueueStats", { call_queue_id: "cq_overflow" })[1].data).toMatchObject({ target_seconds: 20, daily: [], totals: { offered: 0 } });
    expect(call("listCallQueueVoices")[1].data.voices[0].preview_url).toBe("http://127.0.0.1:4100/__sounds/clip?id=snd_tts_welcome");
  });

  it.each([
    ["a blank name", "createCallQueue", {}, { name: "   " }, 400],
    ["an unknown distribution", "createCallQueue", {}, { name: "X", distribution: "random" }, 400],
    ["an unknown member", "updateCallQueue", { call_queue_id: "cq_sales" }, { member_user_ids: ["usr_nobody"] }, 400],
    ["a name cleared", "updateCallQueue", { call_queue_id: "cq_sales" }, { name: null }, 400],
    ["an unknown queue", "updateCallQueue", { call_queue_id: "cq_gone" }, { name: "X" }, 404],
    ["deleting an unknown queue", "deleteCallQueue", { call_queue_id: "cq_gone" }, undefined, 404],
  ])("refuses %s", (_case, op, params, body, status) => {
    const { call, pushed } = setUp();
    expect(call(op, params, body)[0]).toBe(status);
    expect(pushed).toEqual([]);
  });

  it("applies a body (null clears, templates trimmed) and pushes the record; a delete is pushed and stays deleted in a later first sync", () => {
    const { area, call, frames } = setUp();
    const [status, answer] = call("updateCallQueue", { call_queue_id: "cq_support" }, { name: " Support ", greeting_sound_id: null, position_template: null, wait_template: "  Soon. ", max_wait_seconds: null });
    expect(status).toBe(200);
    expect(answer.data).toMatchObject({ name: "Support", greeting_sound_id: null, position_template: null, wait_template: "Soon.", max_wait_seconds: null, max_size: 10 });
    expect(frames().at(-1)).toMatchObject({ entity: "call_queue", change_type: "upsert", payload: { name: "Support", greeting_sound_id: null } });
    const made = call("createCallQueue", {}, { name: "Night", member_user_ids: ["usr_kai"] })[1].data;
    expect(made).toMatchObject({ name: "Night", distribution: "longest_idle", ring_seconds: 20, wrap_up_seconds: 60, agents: [{ user_id: "usr_kai", logged_in: true }] });
    expect(call("deleteCallQueue", { call_queue_id: "cq_sales" })[0]).toBe(200);
    expect(frames().at(-1)).toMatchObject({ entity: "call_queue", change_type: "delete", entity_id: "cq_sales" });
    expect(area.seeds().filter((c) => c.entity_id === "cq_sales").map((c) => c.change_type)).toEqual(["delete"]);
    area.reset();
    expect(area.seeds().filter((c) => c.entity_id === "cq_sales").map((c) => c.change_type)).toEqual(["upsert"]);
  });

  it("logs the signed-in member out until a time and back in, each pushed; a non-member gets 403", () => {
    const { call, frames } = setUp();
    const until = new Date(START + 3_600_000).toISOString();
    expect(call("logoutOfCallQueue", { call_queue_id: "cq_sales" }, { logged_out_until: until })[1].data).toEqual({ user_id: "usr_demo", logged_in: false, logged_out_until: until });
    expect(frames().at(-1).payload.agents.find((a: any) => a.user_id === "usr_demo")).toMatchObject({ logged_in: false, logged_out_until: until });
    expect(call("loginToCallQueue", { call_queue_id: "cq_sales" })[1].data).toMatchObject({ logged_in: true, logged_out_until: null });
    expect(call("loginToCallQueue", { call_queue_id: "cq_billing" })).toEqual([403, expect.objectContaining({ message: "Forbidden - not a member" })]);
    expect(call("logoutOfCallQueue", { call_queue_id: "cq_overflow" }, { logged_out_until: null })[0]).toBe(403);
  });

  it("builds the live snapshot from state, its times on the service clock, changed by the control actions", () => {
    const { area, call, tick } = setUp();
    const live = () => call("getCallQueueLive", { call_queue_id: "cq_sales" })[1].data;
    expect(live().waiting.map((w: any) => w.waiting_seconds)).toEqual([95, 20]);
    tick(10_000);
    expect(live().waiting.map((w: any) => w.waiting_seconds)).toEqual([105, 30]);
    expect(live().agents).toEqual([
      { user_id: "usr_demo", unreachable: null },
      { user_id: "usr_sam", unreachable: "on_another_call" },
    ]);
    area.control["POST queues/waiting"]!({ queue_id: "cq_sales", from_e164: "+15550100999" });
    expect(live().waiting).toHaveLength(3);
    area.control["POST queues/connect"]!({ queue_id: "cq_sales", agent_user_id: "usr_demo" });
    expect(live().in_progress.map((c: any) => [c.from_e164, c.agent_user_id])).toEqual([["+15550177001", "usr_sam"], ["+15550142233", "usr_demo"]]);
    area.control["POST queues/end"]!({ queue_id: "cq_sales", call_log_id: "cl_q_talk_1" });
    area.control["POST queues/agent"]!({ queue_id: "cq_sales", user_id: "usr_sam", unreachable: "do_not_disturb" });
    expect(live().agents[1]).toEqual({ user_id: "usr_sam", unreachable: "do_not_disturb" });
    expect(area.control["POST queues/agent"]!({ queue_id: "cq_sales", user_id: "usr_sam", unreachable: "asleep" })[0]).toBe(400);
  });
});
