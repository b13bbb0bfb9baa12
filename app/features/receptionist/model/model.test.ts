import { describe, expect, it } from "vitest";
import { actionChanges, draftProblem, fallbackLabel, formDraft, initialForm, promptText, type ReceptionistForm } from "./form";
import { dayText, hoursPicture, shortTime } from "./hoursCaption";
import { ringCaption, ringSeconds } from "./ringTime";

const vm = (voicemailId: string | null = null) => ({ type: "voicemail", voicemailId });
const base = initialForm({ prompt: "<p>Be kind</p>", first_message: "Hi ", voice_id: "v1" }, "v0", vm(), vm());

describe("form initialisation", () => {
  it.each([
    ["no receptionist: empty texts, the first voice, normal speed", null, { type: "ai_receptionist", voicemailId: null }, { type: "end_call", voicemailId: null }, { prompt: "", firstMessage: "", voiceId: "v0", speakingSpeed: "normal", noAnswer: true, outOfHours: false, outOfHoursFallback: { kind: "end_call" } }],
    ["stored receptionist and voicemail actions", { prompt: "p", first_message: "Hello", first_message_no_answer: "Sorry", voice_id: "v2", speaking_speed: "faster" }, vm("vmc_1"), vm(), { prompt: "p", firstMessageNoAnswer: "Sorry", voiceId: "v2", speakingSpeed: "faster", noAnswer: false, noAnswerFallback: { kind: "voicemail", voicemailId: "vmc_1" }, outOfHoursFallback: { kind: "voicemail", voicemailId: null } }],
  ] as const)("%s", (_, receptionist, noAnswer, outOfHours, expected) => {
    expect(initialForm(receptionist as never, "v0", noAnswer, outOfHours)).toMatchObject(expected);
  });
});

describe("draft", () => {
  it.each([
    ["blank overrides are null; the default message goes as typed", { firstMessageNoAnswer: "  ", firstMessageOutOfHours: "Closed now" }, false, { first_message: "Hi ", first_message_no_answer: null, first_message_out_of_hours: "Closed now", voice_id: "v1" }],
    ["speed only with the speed flag", { speakingSpeed: "slower" }, true, { speaking_speed: "slower" }],
  ] as const)("%s", (_, change, withSpeed, expected) => {
    const draft = formDraft({ ...base, ...change } as ReceptionistForm, "v1", withSpeed);
    expect(draft).toMatchObject(expected);
    if (!withSpeed) expect(draft).not.toHaveProperty("speaking_speed");
  });

  it.each([
    ["<p>Be kind</p>", "v1", null],
    ["<p></p>", "v1", "Prompt can't be empty"],
    ["<p>&nbsp;</p>", "v1", "Prompt can't be empty"],
    ["<p>\u00a0 <br></p>", "v1", "Prompt can't be empty"],
    ["<p>Be kind</p>", null, "Pick a voice"],
  ])("prompt %j with voice %s → %s", (prompt, voice, problem) => {
    expect(draftProblem(formDraft({ ...base, prompt }, voice, false))).toBe(problem);
  });

  it("reads entities in the prompt's text", () => {
    expect(promptText("<p>Tom &amp; Jerry&nbsp;</p>")).toBe("Tom & Jerry");
  });
});

describe("wanted actions", () => {
  it.each([
    ["nothing changed", {}, vm(), vm(), null],
    ["no-answer on", { noAnswer: true }, vm(), vm(), { no_answer_action: { type: "ai_receptionist" } }],
    ["off with Hang up", { noAnswerFallback: { kind: "end_call" } }, { type: "ai_receptionist", voicemailId: null }, vm(), { no_answer_action: { type: "end_call" } }],
    ["off with Default greeting", {}, { type: "ai_receptionist", voicemailId: null }, vm(), { no_answer_action: { type: "voicemail", voicemail_id: null } }],
    ["another greeting counts as a change", { outOfHoursFallback: { kind: "voicemail", voicemailId: "vmc_2" } }, vm(), vm("vmc_1"), { out_of_hours_action: { type: "voicemail", voicemail_id: "vmc_2" } }],
    ["both", { noAnswer: true, outOfHours: true }, vm(), { type: "end_call", voicemailId: null }, { no_answer_action: { type: "ai_receptionist" }, out_of_hours_action: { type: "ai_receptionist" } }],
  ] as const)("%s", (_, change, noAnswer, outOfHours, expected) => {
    expect(actionChanges({ ...base, ...change } as ReceptionistForm, noAnswer, outOfHours)).toEqual(expected);
  });

  it("labels the fallback", () => {
    const names = (id: string) => (id === "vmc_1" ? "Main voicemail" : null);
    expect([fallbackLabel({ kind: "end_call" }, names), fallbackLabel({ kind: "voicemail", voicemailId: null }, names), fallbackLabel({ kind: "voicemail", voicemailId: "vmc_1" }, names), fallbackLabel({ kind: "voicemail", voicemailId: "gone" }, names)]).toEqual([
      "Hang up",
      "Voicemail · Default greeting",
      "Voicemail · Main voicemail",
      "Voicemail · Default greeting",
    ]);
  });
});

describe("ring time", () => {
  const t = (...s: Array<number | null>) => s.map((ring_timeout_seconds) => ({ ring_timeout_seconds }));
  it.each([
    [t(15, 30), "sequential", "Rang 45s · no one picked up"],
    [t(15, 30), "simultaneous", "Rang 30s · no one picked up"],
    [t(15, null), "random", "Rang 35s · no one picked up"],
    [t(), "sequential", "No one picked up"],
  ])("%j %s → %s", (targets, strategy, caption) => {
    expect(ringCaption(ringSeconds(targets, strategy))).toBe(caption);
  });
});

describe("business hours caption", () => {
  const names = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"];
  const week = (spec: Record<number, [string, string]>) => names.map((day_of_week, i) => (spec[i] ? { day_of_week, closed_all_day: false, from_time: spec[i]![0], to_time: spec[i]![1] } : { day_of_week, closed_all_day: true, from_time: null, to_time: null }));
  const nine5: [string, string] = ["09:00", "17:00"];
  it.each([
    ["Mon–Thu 9–5 beside Fri 9–3:30", week({ 0: nine5, 1: nine5, 2: nine5, 3: nine5, 4: ["09:00", "15:30"] }), "Mon–Thu 9–5 · from your business hours"],
    ["Mon, Wed, Fri", week({ 0: nine5, 2: nine5, 4: nine5 }), "Mon, Wed, Fri 9–5 · from your business hours"],
    ["a tie goes to the earliest weekday", week({ 1: ["08:00", "12:00"], 5: nine5, 6: nine5, 0: ["08:00", "12:00"] }), "Mon, Tue 8–12 · from your business hours"],
    ["afternoon minutes", week({ 0: ["13:30", "18:00"] }), "Mon 1:30–6 · from your business hours"],
    ["closed all week", week({}), "Closed all week · from your business hours"],
  ])("%s", (_, days, caption) => {
    expect(hoursPicture({ enabled: true, days })?.caption).toBe(caption);
  });

  it("hours switched off never run", () => {
    expect(hoursPicture({ enabled: false, days: week({ 0: nine5 }) })).toMatchObject({ state: "off", caption: "Business hours are off, so this never runs" });
  });

  it.each([
    ["09:00", "9"],
    ["17:30", "5:30"],
    ["00:00", "12"],
    ["12:05", "12:05"],
  ])("time %s → %s", (value, text) => expect(shortTime(value)).toBe(text));

  it.each([
    [[0, 1, 2, 3, 4], "Mon–Fri"],
    [[0, 1], "Mon, Tue"],
    [[0, 1, 2, 4, 5], "Mon–Wed, Fri, Sat"],
  ])("days %j → %s", (days, text) => expect(dayText(days)).toBe(text));
});
