import { describe, expect, it } from "vitest";
import { weekFromService, type ServiceDay } from "../../../lib/schedule/weeklyHours";
import { presetChoices, presetOf, presetWeek } from "./presets";
import { nextStep, stepCountText, stepsFor } from "./steps";
import { nextPhase, testRing, type TestPhase } from "./testPhase";

const day = (d: string, from: string | null, to: string | null): Partial<ServiceDay> => ({ day_of_week: d as ServiceDay["day_of_week"], closed_all_day: from === null, from_time: from, to_time: to });
const weekdays = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"].map((d) => day(d, "09:00:00", "17:00:00"));

describe("business-hours presets", () => {
  it.each([
    { name: "off", enabled: false, days: weekdays, preset: "always" },
    { name: "Mon–Fri 09:00–17:00 (service seconds)", enabled: true, days: weekdays, preset: "weekdays" },
    { name: "Saturday 10–14 too", enabled: true, days: [...weekdays, day("Saturday", "10:00", "14:00")], preset: "custom" },
    { name: "Saturday 9–5 too", enabled: true, days: [...weekdays, day("Saturday", "09:00", "17:00")], preset: "weekdays-sat" },
    { name: "Sunday open", enabled: true, days: [...weekdays, day("Saturday", "09:00", "17:00"), day("Sunday", "09:00", "17:00")], preset: "custom" },
    { name: "a weekday closed", enabled: true, days: weekdays.slice(1), preset: "custom" },
  ])("$name → $preset", ({ enabled, days, preset }) => expect(presetOf(enabled, weekFromService(days))).toBe(preset));

  it("a preset's week reads back as that preset; Custom is offered only when nothing matches", () => {
    expect(presetOf(true, presetWeek("weekdays"))).toBe("weekdays");
    expect(presetOf(true, presetWeek("weekdays-sat"))).toBe("weekdays-sat");
    expect(presetChoices("weekdays")).not.toContain("custom");
    expect(presetChoices("custom")).toContain("custom");
  });
});

describe("steps", () => {
  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64) Chrome/120", ["pick", "set-up", "test", "app"]],
    ["Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)", ["pick", "set-up", "app"]],
    ["Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X)", ["pick", "set-up", "app"]],
    ["Mozilla/5.0 (Linux; Android 14; Pixel 8)", ["pick", "set-up", "app"]],
  ])("%s", (ua, steps) => expect(stepsFor(ua)).toEqual(steps));

  it("works counts as the test; the count reads as a word", () => {
    expect(nextStep(["pick", "set-up", "test", "app"], "works")).toBe("app");
    expect(nextStep(["pick", "set-up", "app"], "app")).toBeNull();
    expect(stepCountText(3)).toBe("Three quick steps · about 3 minutes");
  });
});

describe("the test ring", () => {
  const rings = [
    { ringId: "r-other", phoneNumberId: "pn_other", reason: "inbound" },
    { ringId: "r-mate", phoneNumberId: null, reason: "teammate" },
    { ringId: "r-lineless", phoneNumberId: null, reason: "inbound" },
    { ringId: "r-mine", phoneNumberId: "pn_new", reason: "inbound" },
  ];
  it("follows this number's ring, else a caller's ring without line; never another line's or a teammate's", () => {
    expect(testRing(rings, "pn_new")?.ringId).toBe("r-mine");
    expect(testRing(rings.slice(0, 3), "pn_new")?.ringId).toBe("r-lineless");
    expect(testRing(rings.slice(0, 2), "pn_new")).toBeNull();
  });

  const run = (views: Array<[boolean, boolean]>) => views.reduce<TestPhase[]>((seen, [ringing, connected]) => [...seen, nextPhase(seen.at(-1) ?? "waiting", { ringing, connected })], []);
  it.each([
    { name: "rung, answered, hung up", views: [[true, false], [false, true], [false, false]], phases: ["ringing", "on-call", "answered"] },
    { name: "a ring that stops unanswered", views: [[true, false], [false, false]], phases: ["ringing", "waiting"] },
    { name: "connected without this ring (stays waiting)", views: [[false, true], [false, false]], phases: ["waiting", "waiting"] },
    { name: "answered stays", views: [[true, false], [false, true], [false, false], [true, false]], phases: ["ringing", "on-call", "answered", "answered"] },
  ] as const)("$name", ({ views, phases }) => expect(run(views as unknown as Array<[boolean, boolean]>)).toEqual(phases));
});
