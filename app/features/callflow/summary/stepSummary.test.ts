import { describe, expect, it } from "vitest";
import { ringTargetDisplay, type TargetDirectory } from "../../../lib/numbers";
import { weekFromDays } from "../model/stepHours";
import { stepSummary } from "./stepSummary";
import type { FlowSummaryContext } from "./types";

const directory: TargetDirectory = {
  member: (id) => ({ usr_ann: { name: "Ann Bell", email: "ann@x.test", photoUrl: null }, usr_bo: { name: null, email: "bo@x.test", photoUrl: null } })[id] ?? null,
  group: (id) => (id === "mg_sales" ? { name: "Sales", memberCount: 3 } : null),
  deskPhone: () => null,
};
const weekdays = (open: string[]) => weekFromDays(open.map((day) => ({ day, closed: false, from: "09:00", to: "17:00" })));
const ctx = (over: Partial<FlowSummaryContext> = {}): FlowSummaryContext => ({
  target: (t) => ringTargetDisplay(t, directory),
  queue: (id) => (id === "cq_sales" ? { name: "Sales", members: [{ key: "u", name: "Ann", email: null, photoUrl: null }], distributionLabel: "Round robin" } : null),
  greeting: (id) => (id === "vmc_main" ? { name: "Main voicemail", soundName: "Main greeting", duration: 12 } : null),
  voiceName: (id) => (id === "voice_ava" ? "Ava" : null),
  receptionistVoice: null,
  businessHours: { week: weekdays(["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"]), timezone: "Europe/London" },
  soundName: (id) => (id === "snd_lib" ? "Library name" : id === "snd_ring" ? "Ringback chime" : null),
  ...over,
});
const user = (id: string, t: number | null = null) => ({ kind: "user", user_id: id, ring_timeout_seconds: t });

describe("step summaries", () => {
  it.each([
    ["ring, 15s each", { kind: "ring", targets: [user("usr_ann", 15), user("usr_bo", 15)], ringTimeoutSeconds: 20 }, { headline: "2 to ring · all at once", facts: "15s each · 20s in total" }],
    ["ring, mixed times, in order, a ringing sound", { kind: "ring", ringStrategy: "sequential", targets: [user("usr_ann", 15), user("usr_bo")], ringbackSoundId: "snd_ring" }, { headline: "2 to ring · in order", facts: "20s in total · Ringback chime" }],
    ["ring without targets", { kind: "ring" }, { headline: "Nobody to ring yet", missing: "Add a teammate or a team", subject: null }],
    ["number's hours", { kind: "business_hours" }, { headline: "Your number’s hours · London", facts: "9:00 AM–5:00 PM, Mon to Fri", subject: { type: "week", open: [true, true, true, true, true, false, false] } }],
    [
      "own hours, Mon Wed Fri, New York",
      { kind: "business_hours", source: "custom", timezone: "America/New_York", days: ["Monday", "Wednesday", "Friday"].map((day) => ({ day, closed: false, from: "09:00", to: "17:00" })) },
      { headline: "A schedule on this step · New York", facts: "9:00 AM–5:00 PM, Mon, Wed, Fri" },
    ],
    ["own hours, two days with different times", { kind: "business_hours", source: "custom", days: [{ day: "Monday", closed: false, from: "08:00", to: "12:00" }, { day: "Tuesday", closed: false, from: "09:00", to: "17:30" }] }, { headline: "A schedule on this step", facts: "Mon, Tue" }],
    ["own hours, none open", { kind: "business_hours", source: "custom", timezone: null, days: [] }, { facts: "Closed every day" }],
    ["play, spoken message", { kind: "play", soundId: "snd_x", message: "  Hello there ", voiceId: "voice_ava", soundDuration: 8.4 }, { headline: "Text to speech · Ava", subject: { type: "clip", words: "“Hello there”", length: "0:08" } }],
    ["play, store sound keeps its name", { kind: "play", playSource: "sound_store", soundId: "snd_x", soundName: "Main greeting", message: "ignored" }, { headline: "From the Sound Store", subject: { type: "clip", words: "Main greeting", length: null } }],
    ["play, name from the library", { kind: "play", playSource: "upload", soundId: "snd_lib" }, { headline: "Uploaded clip", subject: { type: "clip", words: "Library name", length: null } }],
    ["play, blank message and no name", { kind: "play", soundId: "snd_gone", message: "   " }, { headline: "Text to speech", subject: { type: "clip", words: "Clip", length: null } }],
    ["play without a sound", { kind: "play", message: "Hi" }, { headline: "Nothing to play yet", missing: "Pick a message" }],
    ["menu", { kind: "phone_menu", soundId: "s", maxRetries: 0 }, { facts: "Waits 10s · plays 1 time" }],
    ["extension", { kind: "dial_by_extension", soundId: "s", timeoutSeconds: 5 }, { facts: "Waits 5s · 3 tries" }],
    ["menu without a prompt", { kind: "phone_menu" }, { headline: "No prompt yet", missing: "Record the menu prompt" }],
    ["queue", { kind: "call_queue", callQueueId: "cq_sales" }, { headline: "Sales", facts: "Round robin", subject: { type: "people", label: "1 agent on it" } }],
    ["queue not stored here", { kind: "call_queue", callQueueId: "cq_gone" }, { headline: "A queue on this team", subject: null }],
    ["forward", { kind: "forward", phoneNumber: "+1 415 555 2671" }, { headline: "(415) 555-2671", facts: "Rings for 20 seconds" }],
    ["forward, not a number", { kind: "forward", phoneNumber: "12" }, { headline: "No number yet", missing: "Add a number we can dial" }],
    ["voicemail", { kind: "voicemail", voicemailId: "vmc_main" }, { headline: "Main voicemail", subject: { type: "clip", words: "Main greeting", length: "0:12" } }],
    ["voicemail, default", { kind: "voicemail" }, { headline: "Your team’s default greeting" }],
    ["end call", { kind: "end_call" }, { headline: "Hangs up" }],
    ["last agent", { kind: "last_agent", scope: "all_numbers", source: "assignee" }, { headline: "Their assignee", facts: "All numbers · 30 days · rings 20s" }],
    ["receptionist with a line", { kind: "ai_receptionist", firstMessage: " Hi! " }, { headline: "Your AI receptionist", facts: "Opens with your own line", subject: { type: "quote", words: "“Hi!”", lines: 1 } }],
    ["text", { kind: "send_sms", message: "See you" }, { headline: "To the caller", subject: { type: "quote", words: "“See you”", lines: 2 } }],
    ["blank text", { kind: "send_sms", message: "  " }, { headline: "Nothing to send yet", missing: "Write the message" }],
  ])("%s", (_name, data, expected) => {
    expect(stepSummary(data, ctx())).toMatchObject(expected);
  });

  it("the receptionist's voice names it", () => {
    expect(stepSummary({ kind: "ai_receptionist" }, ctx({ receptionistVoice: "Theo" }))?.headline).toBe("Theo answers the call");
  });

  it("a number without hours gives no week", () => {
    expect(stepSummary({ kind: "business_hours" }, ctx({ businessHours: null }))).toEqual({ headline: "Your number’s hours", subject: null, facts: null, missing: null });
  });

  it("a go-to names its target's headline; two go-tos at each other stop after one step", () => {
    expect(stepSummary({ kind: "go_to_step" }, ctx())).toMatchObject({ headline: "Nowhere yet", missing: "Point it at a step" });
    expect(stepSummary({ kind: "go_to_step" }, ctx(), { kind: "ring", targets: [user("usr_ann")] })).toMatchObject({ headline: "Jumps back", subject: { type: "step", kind: "ring", label: "1 to ring · all at once" } });
    expect(stepSummary({ kind: "go_to_step" }, ctx(), { kind: "go_to_step" })).toMatchObject({ subject: { type: "step", kind: "go_to_step", label: "Jumps back" } });
  });

  it("a kind this client does not know has no summary", () => {
    expect(stepSummary({ kind: "survey" }, ctx())).toBeNull();
  });
});
