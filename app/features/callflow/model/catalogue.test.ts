import { describe, expect, it } from "vitest";
import { branchesOf, compile, readBack, STEP_KINDS, stepKind } from "./catalogue";
import type { StepData } from "./stepData";

const T = { next: "n1", no_answer: "n2", no_agent: "n3", no_agents: "n4", max_wait: "n5", queue_full: "n6", no_match: "n7", open: "n8", closed: "n9", "1": "k1", "2": "k2", "3": "k3" };
const d = (kind: string, fields: Record<string, unknown> = {}): StepData => ({ kind, ...fields });
const agent = { source: "assignee", scope: "all_numbers", windowDays: 90, ringTimeoutSeconds: 30, ringbackSoundId: "rb", whenBusy: "ring" };
const ringTarget = { kind: "user", user_id: "usr_demo", ring_timeout_seconds: null };

describe("the step catalogue", () => {
  it("lists thirteen kinds in palette order and never the entry node", () => {
    expect(STEP_KINDS.map((k) => k.type)).toEqual(["play", "ring", "last_agent", "call_queue", "forward", "voicemail", "end_call", "phone_menu", "dial_by_extension", "business_hours", "go_to_step", "ai_receptionist", "send_sms"]);
    expect(stepKind("start")).toBeNull();
    expect(stepKind("__proto__")).toBeNull();
    expect(stepKind("toString")).toBeNull();
  });

  it.each([
    ["start", d("start"), [["next", null]]],
    ["a menu without keys", d("phone_menu"), [["1", "1. Option 1"]]],
    ["a menu's keys as stored, repeats and non-keys dropped", d("phone_menu", { keys: [{ digit: "3", label: "Support" }, { digit: "1", label: " " }, { digit: "3", label: "Again" }, { digit: "x", label: "X" }, { digit: "#" }] }), [["3", "3. Support"], ["1", "1. Option 1"], ["#", "#. Option #"]]],
    ["last agent with one exit", d("last_agent"), [["no_answer", "If not reached"]]],
    ["last agent with separate exits", d("last_agent", { separateExits: true }), [["no_agent", "If no agent found"], ["no_answer", "If they don't answer"]]],
    ["a queue", d("call_queue"), [["no_agents", "If no agents"], ["max_wait", "If they wait too long"], ["queue_full", "If the queue is full"]]],
    ["voicemail", d("voicemail"), []],
    ["an unknown kind", d("teleport"), []],
  ])("gives %s its branches", (_name, data, branches) => {
    expect(branchesOf(data).map((b) => [b.key, b.label])).toEqual(branches);
  });

  // [kind, data, targets, expected config (null: a draft)]
  it.each([
    ["play, defaults", d("play", { soundId: "s1" }), {}, { node_type: "play_audio", sound_id: "s1", delay_ms: 0, next_node_id: null }],
    ["play, full", d("play", { soundId: "s1", delayMs: 500, message: "Hi", playSource: "tts" }), T, { node_type: "play_audio", sound_id: "s1", delay_ms: 500, next_node_id: "n1" }],
    ["play without a sound", d("play", { message: "Hi" }), T, null],
    ["ring, defaults", d("ring", { targets: [ringTarget] }), {}, { node_type: "ring", targets: [ringTarget], ring_strategy: "simultaneous", ring_timeout_seconds: 20, ringback_sound_id: null, sticky_agent: false, sticky_agent_on_failure: "fallthrough", no_answer_node_id: null }],
    [
      "ring, full: each target once, only its own members",
      d("ring", { targets: [{ ...ringTarget, ring_timeout_seconds: 15, name: "Demo", ring_order: 4 }, { kind: "pstn", pstn_number: "+15550100777" }, { ...ringTarget, ring_timeout_seconds: 30 }], ringStrategy: "sequential", ringTimeoutSeconds: 45, ringbackSoundId: "rb", stickyAgent: true, stickyOnFailure: "endcall" }),
      T,
      { node_type: "ring", targets: [{ ...ringTarget, ring_timeout_seconds: 15 }, { kind: "pstn", pstn_number: "+15550100777", ring_timeout_seconds: null }], ring_strategy: "sequential", ring_timeout_seconds: 45, ringback_sound_id: "rb", sticky_agent: true, sticky_agent_on_failure: "endcall", no_answer_node_id: "n2" },
    ],
    ["ring without targets", d("ring", { targets: [{ kind: "user" }] }), T, null],
    [
      "last agent, defaults: one exit sends its target twice",
      d("last_agent"),
      T,
      { node_type: "last_agent", source: "last_answered", scope: "this_number", window_days: 30, ring_timeout_seconds: 20, ringback_sound_id: null, when_busy: "skip", announcement: null, announcement_voice_id: null, no_agent_node_id: "n2", no_answer_node_id: "n2" },
    ],
    [
      "last agent, full, an announcement trimmed",
      d("last_agent", { source: "assignee", scope: "all_numbers", windowDays: 7, ringTimeoutSeconds: 30, ringbackSoundId: "rb", whenBusy: "ring", announcement: " Connecting you to {agent}. ", announcementVoiceId: "v1", separateExits: true }),
      T,
      { node_type: "last_agent", source: "assignee", scope: "all_numbers", window_days: 7, ring_timeout_seconds: 30, ringback_sound_id: "rb", when_busy: "ring", announcement: "Connecting you to {agent}.", announcement_voice_id: "v1", no_agent_node_id: "n3", no_answer_node_id: "n2" },
    ],
    ["last agent with an emptied announcement", d("last_agent", { announcement: "   " }), {}, expect.objectContaining({ announcement: null })],
    ["a queue", d("call_queue", { callQueueId: "q1" }), T, { node_type: "call_queue", call_queue_id: "q1", no_agents_node_id: "n4", max_wait_node_id: "n5", full_node_id: "n6" }],
    ["a queue not chosen", d("call_queue"), T, null],
    ["forward, defaults", d("forward", { phoneNumber: "+44 20 7946 0123" }), {}, { node_type: "forward", phone_number: "+442079460123", ring_timeout_seconds: 20, no_answer_node_id: null }],
    ["forward, full", d("forward", { phoneNumber: "+1 (201) 555-0123", ringTimeoutSeconds: 60 }), T, { node_type: "forward", phone_number: "+12015550123", ring_timeout_seconds: 60, no_answer_node_id: "n2" }],
    ["forward to a national number (no country to read it in)", d("forward", { phoneNumber: "020 7946 0123" }), T, null],
    ["forward to an invalid number", d("forward", { phoneNumber: "+1 555" }), T, null],
    ["voicemail, default greeting", d("voicemail"), {}, { node_type: "voicemail", voicemail_id: null }],
    ["voicemail, a greeting", d("voicemail", { voicemailId: "vmc_main" }), {}, { node_type: "voicemail", voicemail_id: "vmc_main" }],
    ["end call, hang up", d("end_call"), {}, { node_type: "end_call", unavailable_sound_id: null }],
    ["end call with a message", d("end_call", { soundId: "s1", playSource: "upload" }), {}, { node_type: "end_call", unavailable_sound_id: "s1" }],
    ["a menu, defaults", d("phone_menu", { soundId: "s1" }), {}, { node_type: "dtmf_router", prompt_sound_id: "s1", delay_ms: 0, timeout_seconds: 10, max_retries: 3, mappings: {} }],
    [
      "a menu with keys 1 to 3, 2 open: only 1 and 3 mapped, no labels",
      d("phone_menu", { soundId: "s1", delayMs: 1000, timeoutSeconds: 5, maxRetries: 1, keys: [{ digit: "1", label: "Sales" }, { digit: "2", label: "Billing" }, { digit: "3", label: "Support" }] }),
      { "1": "k1", "3": "k3" },
      { node_type: "dtmf_router", prompt_sound_id: "s1", delay_ms: 1000, timeout_seconds: 5, max_retries: 1, mappings: { "1": "k1", "3": "k3" } },
    ],
    ["a menu without a prompt", d("phone_menu"), T, null],
    ["dial by extension, defaults", d("dial_by_extension", { soundId: "s1" }), {}, { node_type: "dial_by_extension", prompt_sound_id: "s1", delay_ms: 0, timeout_seconds: 10, max_retries: 3, ring_timeout_seconds: 20, no_match_node_id: null, no_answer_node_id: null }],
    ["dial by extension, full", d("dial_by_extension", { soundId: "s1", delayMs: 2000, timeoutSeconds: 3, maxRetries: 5, ringTimeoutSeconds: 45 }), T, { node_type: "dial_by_extension", prompt_sound_id: "s1", delay_ms: 2000, timeout_seconds: 3, max_retries: 5, ring_timeout_seconds: 45, no_match_node_id: "n7", no_answer_node_id: "n2" }],
    ["dial by extension without a prompt", d("dial_by_extension"), T, null],
    ["business hours, the number's", d("business_hours", { days: [{ day: "Monday", closed: false, from: "09:00", to: "17:00" }] }), T, { node_type: "business_hours", source: "configured", open_node_id: "n8", closed_node_id: "n9" }],
    ["go to step (an alias)", d("go_to_step"), T, null],
    ["AI receptionist, defaults", d("ai_receptionist"), {}, { node_type: "route_to_ai" }],
    ["AI receptionist, a first message trimmed", d("ai_receptionist", { firstMessage: " Hello! " }), {}, { node_type: "route_to_ai", first_message: "Hello!" }],
    ["AI receptionist, a first message of spaces is left out", d("ai_receptionist", { firstMessage: "   " }), {}, { node_type: "route_to_ai" }],
    ["send SMS", d("send_sms", { message: "  See you soon " }), T, { node_type: "send_sms", body: "See you soon", next_node_id: "n1" }],
    ["send SMS of spaces", d("send_sms", { message: "   " }), T, null],
    ["an unknown kind", d("teleport", { soundId: "s1" }), T, null],
    ["fields of the wrong type take their defaults", d("ring", { targets: [ringTarget], ringStrategy: "loud", ringTimeoutSeconds: "20", stickyAgent: "yes" }), {}, expect.objectContaining({ ring_strategy: "simultaneous", ring_timeout_seconds: 20, sticky_agent: false })],
  ])("compiles %s", (_name, data, targets, expected) => {
    expect(compile(data, targets)).toEqual(expected);
  });

  it("sends all seven custom days, a missing or closed one closed, times as HH:MM:00", () => {
    const config = compile(
      d("business_hours", {
        source: "custom",
        timezone: "Europe/London",
        days: [
          { day: "Monday", closed: false, from: "9:00", to: "17:00" },
          { day: "Saturday", closed: true, from: "10:00", to: "12:00" },
          { day: "Tuesday", closed: false },
        ],
        specialDates: [{ name: "Christmas", start_date: "2026-12-25", end_date: "2026-12-25", closed_all_day: true, from_time: null, to_time: null, every_year: true }],
      }),
    )!;
    expect(config.timezone).toBe("Europe/London");
    expect(config.days).toEqual([
      { day_of_week: "Monday", closed_all_day: false, from_time: "09:00:00", to_time: "17:00:00" },
      { day_of_week: "Tuesday", closed_all_day: false, from_time: null, to_time: null },
      ...["Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map((day) => ({ day_of_week: day, closed_all_day: true, from_time: null, to_time: null })),
    ]);
    expect(config.special_dates).toHaveLength(1);
    expect(compile(d("business_hours", { source: "custom" }))).toMatchObject({ timezone: null, special_dates: [] });
  });

  it("sends a greeting deleted since it was chosen as the default, once the list is known", () => {
    const data = d("voicemail", { voicemailId: "vmc_gone" });
    expect(compile(data, {}, { greetingIds: new Set(["vmc_main"]) })).toEqual({ node_type: "voicemail", voicemail_id: null });
    expect(compile(d("voicemail", { voicemailId: "vmc_main" }), {}, { greetingIds: new Set(["vmc_main"]) })).toEqual({ node_type: "voicemail", voicemail_id: "vmc_main" });
    // While the list loads the stored choice stands.
    expect(compile(data, {}, { greetingIds: null })).toEqual({ node_type: "voicemail", voicemail_id: "vmc_gone" });
  });

  it("reads nothing back from a node type it does not hold", () => {
    expect(readBack("post_call_survey", { next_node_id: "a" })).toBeNull();
    expect(readBack(undefined, {})).toBeNull();
  });

  it("reads back wrong-typed fields as missing", () => {
    expect(readBack("forward", { phone_number: 5550100, ring_timeout_seconds: "30", no_answer_node_id: 7 })).toEqual({ data: { kind: "forward" }, branches: {} });
  });

  // Data → configuration → data: what the editor had comes back (canvas-only fields aside).
  it.each([
    ["last agent with one exit", d("last_agent", { ...agent, separateExits: false }), { no_answer: "b" }],
    ["last agent with separate exits", d("last_agent", { ...agent, separateExits: true, announcement: "Connecting you to {agent}.", announcementVoiceId: "v1" }), { no_agent: "a", no_answer: "b" }],
    ["a menu with keys 1 and 3 of 1 to 3", d("phone_menu", { soundId: "s1", delayMs: 0, timeoutSeconds: 10, maxRetries: 3, keys: [{ digit: "1", label: "Option 1" }, { digit: "3", label: "Option 3" }] }), { "1": "a", "3": "b" }],
    ["a text", d("send_sms", { message: "Thanks" }), { next: "a" }],
    ["a first message", d("ai_receptionist", { firstMessage: "Hello" }), {}],
    [
      "custom hours with a closed Saturday, 09:00 → 09:00:00 → 09:00",
      d("business_hours", {
        source: "custom",
        timezone: "Europe/London",
        specialDates: [],
        days: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map((day) => (day === "Saturday" || day === "Sunday" ? { day, closed: true } : { day, closed: false, from: "09:00", to: "17:00" })),
      }),
      { open: "a", closed: "b" },
    ],
    ["a ring step", d("ring", { targets: [ringTarget], ringStrategy: "random", ringTimeoutSeconds: 30, ringbackSoundId: "rb", stickyAgent: true, stickyOnFailure: "endcall" }), { no_answer: "a" }],
  ])("round-trips %s", (_name, data, targets) => {
    const config = compile(data, targets)!;
    const back = readBack(config.node_type, config)!;
    expect(back.branches).toEqual(targets);
    expect(back.data).toEqual(data);
  });

  // Configuration → data → configuration: a flow published elsewhere goes out again as it came.
  const week = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"].map((day) =>
    day === "Saturday" ? { day_of_week: day, closed_all_day: true, from_time: null, to_time: null } : { day_of_week: day, closed_all_day: false, from_time: "09:00:00", to_time: "17:30:00" },
  );
  it.each([
    ["a menu mapping 1, 3 and #", { node_type: "dtmf_router", prompt_sound_id: "s", delay_ms: 500, timeout_seconds: 8, max_retries: 2, mappings: { "1": "a", "3": "b", "#": "c" } }],
    ["last agent with one exit", { node_type: "last_agent", source: "assignee", scope: "all_numbers", window_days: 7, ring_timeout_seconds: 30, ringback_sound_id: null, when_busy: "ring", announcement: null, announcement_voice_id: null, no_agent_node_id: "a", no_answer_node_id: "a" }],
    ["last agent with two exits", { node_type: "last_agent", source: "last_answered", scope: "this_number", window_days: 30, ring_timeout_seconds: 20, ringback_sound_id: "rb", when_busy: "skip", announcement: "Connecting you to {agent}.", announcement_voice_id: "v", no_agent_node_id: "a", no_answer_node_id: "b" }],
    ["custom hours with a closed Saturday", { node_type: "business_hours", source: "custom", timezone: "Europe/London", days: week, special_dates: [], open_node_id: "a", closed_node_id: null }],
    ["a queue", { node_type: "call_queue", call_queue_id: "q", no_agents_node_id: "a", max_wait_node_id: null, full_node_id: "b" }],
    ["a forward", { node_type: "forward", phone_number: "+442079460123", ring_timeout_seconds: 30, no_answer_node_id: "a" }],
    ["a text", { node_type: "send_sms", body: "Thanks", next_node_id: null }],
    ["a first message", { node_type: "route_to_ai", first_message: "Hello" }],
  ])("round-trips the service's %s", (_name, config) => {
    const back = readBack(config.node_type, config)!;
    expect(compile(back.data, back.branches)).toEqual(config);
  });

  it.each([
    ["an invalid forward number", { node_type: "forward", phone_number: "12345" }, null],
    ["a blank text", { node_type: "send_sms", body: "   " }, null],
    ["a blank first message", { node_type: "route_to_ai", first_message: "   " }, { node_type: "route_to_ai" }],
  ])("reads back %s but sends it only as a valid step would go", (_name, config, expected) => {
    const back = readBack(config.node_type, config)!;
    expect(compile(back.data, back.branches)).toEqual(expected);
  });

  it("does not round-trip what it must not send: an invalid forward and a blank text stay drafts", () => {
    expect(compile(d("forward", { phoneNumber: "12" }))).toBeNull();
    expect(compile(d("send_sms", { message: "" }))).toBeNull();
  });
});
