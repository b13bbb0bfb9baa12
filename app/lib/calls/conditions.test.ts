import { afterEach, describe, expect, it, vi } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { database, syncCallLogsFromAPI, type CallHistory, type CallLog } from "../db";
import { useEmptyDatabase } from "../db/testing";
import { dateBounds, filterToConditions } from "./conditions";
import { callFilterConfiguration, type CallFilter, type FilterRule } from "./filterModel";

useEmptyDatabase();

const zone = process.env.TZ;
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = zone;
});

const local = (y: number, m: number, d: number, h = 0) => new Date(y, m - 1, d, h).getTime();
const rule = (property: string, operator: string, value: string, id = property): FilterRule => ({ id, property, operator, value });

describe("date bounds", () => {
  it("last 7 days on a Monday at 10:00 run from the Tuesday before to the Tuesday after", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 11, 14, 10, 0)); // Monday 14 December 2026
    expect(new Date().getDay()).toBe(1);
    expect(dateBounds("last_7", new Date())).toEqual({ from: local(2026, 12, 8), to: local(2026, 12, 15) });
  });

  it.each([
    ["today", { from: local(2026, 12, 14), to: local(2026, 12, 15) }],
    ["yesterday", { from: local(2026, 12, 13), to: local(2026, 12, 14) }],
    ["last_30", { from: local(2026, 11, 15), to: local(2026, 12, 15) }],
    ["this_month", { from: local(2026, 12, 1), to: local(2026, 12, 15) }],
    ["custom:2026-12-03..2026-12-05", { from: local(2026, 12, 3), to: local(2026, 12, 6) }],
    ["custom:2026-12-05..2026-12-03", null],
    ["custom:2026-02-30..2026-03-02", null],
    ["custom:someday", null],
  ])("%s", (value, expected) => {
    expect(dateBounds(value, new Date(2026, 11, 14, 10))).toEqual(expected);
  });

  it.each([
    // The clocks go back on 25 October 2026: that day has 25 hours, the spring one 23.
    ["autumn", new Date("2026-10-25T12:00:00Z"), "2026-10-25T00:00:00+01:00", "2026-10-26T00:00:00Z", "2026-10-24T00:00:00+01:00"],
    ["spring", new Date("2026-03-29T12:00:00Z"), "2026-03-29T00:00:00Z", "2026-03-30T00:00:00+01:00", "2026-03-28T00:00:00Z"],
  ])("a DST day in London (%s) runs from midnight to midnight", (_, now, from, to, yesterdayFrom) => {
    process.env.TZ = "Europe/London";
    vi.useFakeTimers();
    vi.setSystemTime(now);
    expect(dateBounds("today", new Date())).toEqual({ from: Date.parse(from), to: Date.parse(to) });
    expect(dateBounds("yesterday", new Date())).toEqual({ from: Date.parse(yesterdayFrom), to: Date.parse(from) });
    expect(dateBounds("custom:2026-03-29..2026-10-25", new Date())!.to).toBe(Date.parse("2026-10-26T00:00:00Z"));
  });
});

describe("filter conditions on the local database", () => {
  const now = new Date(2026, 11, 14, 10);
  const calls: CallLog[] = [
    { id: "uk-long", time: "", direction: "incoming", createdAt: local(2026, 12, 14, 9), phoneE164: "+442079460958", formattedNumber: "+44 20 7946 0958", duration: 300, recordingUrl: "https://r/1.wav", summary: "Asked about a.b pricing", transcript: { text: "We talked (555 times" } },
    { id: "us-short", time: "", direction: "outgoing", createdAt: local(2026, 12, 5, 23), phoneE164: "+15550100201", formattedNumber: "(555) 010-0201", duration: 20, summary: "axb" },
    { id: "us-missed", time: "", direction: "incoming", createdAt: local(2026, 12, 3, 0), phoneE164: "+15550100202", formattedNumber: "(555) 010-0202", missed: true, duration: 0, callUser: { id: "u-2" } },
    { id: "old", time: "", direction: "incoming", createdAt: local(2026, 12, 2, 23), phoneE164: "+15550100203", formattedNumber: "(555) 010-0203", duration: 45, isAiHandled: true, recordingUrl: "https://r/2.wav", callUser: { id: "u-1" } },
    { id: "next", time: "", direction: "outgoing", createdAt: local(2026, 12, 6, 0), phoneE164: "+15550100204", formattedNumber: "(555) 010-0204", duration: 0, recordingUrl: "https://r/3.wav" },
  ];
  const ids = async (filter: CallFilter) =>
    (await database.get<CallHistory>("call_history").query(...filterToConditions(filter, now)).fetch()).map((r) => r.serverId).sort();
  const and = (...rules: FilterRule[]): CallFilter => ({ conjunction: "and", rules });
  const or = (...rules: FilterRule[]): CallFilter => ({ conjunction: "or", rules });

  it.each<[string, CallFilter, string[]]>([
    ["no rules select everything", and(), ["next", "old", "uk-long", "us-missed", "us-short"]],
    ["a custom range includes all of its last day", and(rule("date", "is_within", "custom:2026-12-03..2026-12-05")), ["us-missed", "us-short"]],
    ["“+44” is found literally", and(rule("number", "contains", "+44")), ["uk-long"]],
    ["“(555” is found literally", and(rule("number", "contains", "(555")), ["next", "old", "us-missed", "us-short"]],
    ["“a.b” is found literally in summaries", and(rule("summary", "contains", "a.b")), ["uk-long"]],
    ["“(555” in transcripts", and(rule("transcript", "contains", " (555 ")), ["uk-long"]],
    ["“or” with an empty rule is the other rule alone", or(rule("number", "contains", "  "), rule("direction", "is", "outgoing")), ["next", "us-short"]],
    ["“or” of two rules is either", or(rule("direction", "is", "outgoing"), rule("status", "is", "missed")), ["next", "us-missed", "us-short"]],
    ["“and” of two rules is both", and(rule("direction", "is_not", "outgoing"), rule("duration", "is_more_than", "44")), ["old", "uk-long"]],
    ["an empty duration is ignored", and(rule("duration", "is_more_than", "")), ["next", "old", "uk-long", "us-missed", "us-short"]],
    ["a non-numeric duration is ignored", and(rule("duration", "is_more_than", "ten")), ["next", "old", "uk-long", "us-missed", "us-short"]],
    ["shorter than", and(rule("duration", "is_less_than", "21")), ["next", "us-missed", "us-short"]],
    ["has a recording that lasted", and(rule("recording", "is", "has")), ["old", "uk-long"]],
    ["no recording", and(rule("recording", "is", "none")), ["next", "us-missed", "us-short"]],
    ["status is not missed", and(rule("status", "is_not", "missed")), ["next", "old", "uk-long", "us-short"]],
    ["answered by the AI receptionist", and(rule("answered_by", "is_any_of", "ai_receptionist")), ["old"]],
    ["answered by a user or the AI", and(rule("answered_by", "is_any_of", "u-2,ai_receptionist")), ["old", "us-missed"]],
    ["nobody chosen gives no condition", and(rule("answered_by", "is_any_of", "")), ["next", "old", "uk-long", "us-missed", "us-short"]],
  ])("%s", async (_, filter, expected) => {
    await syncCallLogsFromAPI(calls);
    expect(await ids(filter)).toEqual(expected);
  });

  it("leaves out rules of properties the configuration does not offer", () => {
    const filter = and(rule("summary", "contains", "a"), rule("direction", "is", "incoming"));
    expect(filterToConditions(filter, now, { configuration: callFilterConfiguration({ canPlayRecordings: false }) })).toHaveLength(1);
    expect(filterToConditions(filter, now, { configuration: callFilterConfiguration({ canPlayRecordings: true }) })).toHaveLength(2);
  });

  it("takes the conditions of an extra property", async () => {
    await syncCallLogsFromAPI(calls);
    const where = filterToConditions(and(rule("number", "is_any_of", "x")), now, { ruleConditions: { number: () => [Q.where("server_id", "old")] } });
    expect((await database.get<CallHistory>("call_history").query(...where).fetch()).map((r) => r.serverId)).toEqual(["old"]);
  });
});
