import { afterEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { callRowFromRecord, hasPlayableRecording } from "./callRow";
import { callDurationText } from "./durationText";
import { dayGroups, dayLabel } from "./dayGroups";
import { callFilterConfiguration, customRangeLabel, valueLabel, CALL_FILTER_PROPERTIES } from "./filterModel";
import { useFilterState } from "./useFilterState";

afterEach(() => vi.useRealTimers());

const names = new Map([["+15550100201", "Saved Sam"]]);
const context = { contactNames: names, viewerUserId: "u-me", canPlayRecordings: true };
const row = (fields: Record<string, unknown>) => ({
  id: "local-1",
  server_id: "call-1",
  direction: "incoming",
  created_at: new Date(2026, 11, 14, 9, 5).getTime(),
  phone_e164: "+15550100201",
  formatted_number: "(555) 010-0201",
  missed: false,
  is_voicemail: false,
  is_ai_handled: false,
  duration: 65,
  ...fields,
});

describe("call row", () => {
  it.each<[string, Record<string, unknown>, Partial<ReturnType<typeof callRowFromRecord>>]>([
    ["the stored contact copy first", { server_contact: JSON.stringify({ id: "c1", first_name: " Ann ", last_name: "Lee" }) }, { contactName: "Ann Lee", isNamed: true, isSaved: true }],
    ["the local contact next", { local_contact: JSON.stringify({ full_name: "Local Lou" }) }, { contactName: "Local Lou", isSaved: true }],
    ["the saved name for the number", {}, { contactName: "Saved Sam", isNamed: true, isSaved: true }],
    ["else the formatted number", { phone_e164: "+15550100999", formatted_number: "(555) 010-0999" }, { contactName: "(555) 010-0999", isNamed: false, isSaved: false }],
    ["a teammate call names the other teammate", { kind: "internal", from_user: JSON.stringify({ id: "u-me", name: "Me" }), to_user: JSON.stringify({ id: "u-2", name: "Bea" }) }, { contactName: "Bea", isNamed: true, kind: "internal" }],
    ["a teammate without a name", { kind: "internal", from_user: "null" }, { contactName: "Teammate" }],
    ["other kinds are pstn", { kind: "sip" }, { kind: "pstn" }],
    ["whatsapp stays", { kind: "whatsapp" }, { kind: "whatsapp" }],
    ["answered by the handler's first name", { call_user: JSON.stringify({ id: "u-2", full_name: " Bea Park " }) }, { status: { kind: "answered", label: "Answered by Bea" }, answeredBy: "Bea Park" }],
    ["missed at the call limit", { missed: true, outcome: "call_limit" }, { status: { kind: "missed", label: "Missed · call limit reached" } }],
    ["the first recording's peaks", { recordings: JSON.stringify([{ url: "https://r/a.wav", peaks: "[1,2]" }]) }, { recordingUrl: "https://r/a.wav", recordingPeaks: "[1,2]" }],
    ["the summary trimmed, empty as null", { summary: "   " }, { summary: null }],
    ["the time of day", {}, { timestamp: "9:05 AM", id: "call-1", localId: "local-1" }],
  ])("%s", (_, fields, expected) => {
    expect(callRowFromRecord(row(fields), context)).toMatchObject(expected);
  });

  it("carries no recording, summary, transcript or insights without the permission", () => {
    const full = row({ recording_url: "https://r/a.wav", summary: "Said hi", transcript_text: "hi", ai_insights_status: "done" });
    expect(callRowFromRecord(full, { ...context, canPlayRecordings: false })).toMatchObject({ recordingUrl: null, recordingPeaks: null, summary: null, hasTranscript: false, aiInsightsStatus: null });
    const allowed = callRowFromRecord(full, context);
    expect(allowed).toMatchObject({ recordingUrl: "https://r/a.wav", summary: "Said hi", hasTranscript: true });
    expect(hasPlayableRecording(allowed)).toBe(true);
    expect(hasPlayableRecording({ ...allowed, duration: 0 })).toBe(false);
  });
});

describe("texts", () => {
  it.each([
    [null, "00:00"],
    [0.9, "00:00"],
    [5, "00:05"],
    [65, "01:05"],
    [3599, "59:59"],
    [3600, "1:00:00"],
    [3725, "1:02:05"],
  ])("duration %s reads %s", (seconds, text) => expect(callDurationText(seconds)).toBe(text));

  it.each([
    [new Date(2026, 11, 14, 23, 59), "Today"],
    [new Date(2026, 11, 13, 0, 0), "Yesterday"],
    [new Date(2026, 11, 3, 12), "3 December"],
    [new Date(2025, 11, 31, 12), "31 December 2025"],
  ])("day of %s reads %s", (day, label) => expect(dayLabel(day.getTime(), new Date(2026, 11, 14, 10))).toBe(label));

  it("groups consecutive rows of one local day", () => {
    const at = (d: number, h: number) => ({ createdAt: new Date(2026, 11, d, h).getTime() });
    const groups = dayGroups([at(14, 9), at(14, 1), at(13, 22), at(3, 5)], new Date(2026, 11, 14, 10));
    expect(groups.map((g) => [g.label, g.rows.length])).toEqual([["Today", 2], ["Yesterday", 1], ["3 December", 1]]);
  });

  it.each([
    ["custom:2026-12-03..2026-12-05", "3 Dec – 5 Dec 2026"],
    ["custom:2025-12-30..2026-01-02", "30 Dec 2025 – 2 Jan 2026"],
    ["custom:nonsense", null],
  ])("range %s reads %s", (value, label) => expect(customRangeLabel(value)).toBe(label));

  it.each<[string, string, string]>([
    ["duration", "30", "30s"],
    ["duration", "", "Seconds"],
    ["number", "", "Phone number"],
    ["status", "nope", "Select…"],
    ["date", "last_30", "Last 30 days"],
    ["answered_by", "ai_receptionist,u-2", "AI receptionist, Bea"],
    ["answered_by", "", "Select…"],
  ])("%s value %j reads %s", (key, value, label) => {
    expect(valueLabel(CALL_FILTER_PROPERTIES[key]!, value, { people: new Map([["u-2", "Bea"]]) })).toBe(label);
  });
});

describe("filter state", () => {
  it("adds, narrows, changes and clears rules", () => {
    const config = callFilterConfiguration({ canPlayRecordings: false });
    expect(config.order).not.toContain("summary");
    const { result } = renderHook(() => useFilterState(config));
    let id = "";
    act(() => {
      id = result.current.addRule();
    });
    expect(result.current.filter.rules).toEqual([{ id: "rule-1", property: "date", operator: "is_within", value: "last_7" }]);
    act(() => result.current.updateRule(id, { property: "status" }));
    expect(result.current.filter.rules[0]).toMatchObject({ property: "status", operator: "is", value: "missed" });
    act(() => result.current.narrowTo("status", "voicemail"));
    act(() => result.current.narrowTo("direction", "outgoing"));
    expect(result.current.filter.rules.map((r) => [r.id, r.value])).toEqual([["rule-1", "voicemail"], ["rule-2", "outgoing"]]);
    act(() => result.current.setConjunction("or"));
    act(() => result.current.removeRule("rule-1"));
    expect(result.current.filter).toMatchObject({ conjunction: "or", rules: [{ id: "rule-2" }] });
    act(() => result.current.clear());
    expect(result.current.filter).toEqual({ conjunction: "and", rules: [] });
    expect(result.current.active).toBe(false);
  });

  it("keeps rules joined by “and” when “or” is not offered", () => {
    const { result } = renderHook(() => useFilterState({ ...callFilterConfiguration({ canPlayRecordings: true }), offerOr: false, defaultProperty: "direction" }));
    act(() => void result.current.addRule());
    act(() => result.current.setConjunction("or"));
    expect(result.current.filter.conjunction).toBe("and");
    expect(result.current.filter.rules[0]!.property).toBe("direction");
  });
});
