import { describe, expect, it } from "vitest";
import { buildCallReport, callTally, latestOutgoing, lengthBand } from "./callReport";
import { busiestCell, heatHours, heatShade, hourLabel } from "./heatRows";
import { outcomeOf, type RawCall } from "./outcome";
import { bucketsOf, type Range } from "./range";
import { sortTeam, teamRows } from "./teamRows";
import { percentText, minutesText, talkText } from "./format";

// Three days, 14–16 December 2026 (local), a day grain.
const range: Range = { from: new Date(2026, 11, 14).getTime(), to: new Date(2026, 11, 17).getTime(), days: 3, grain: "day" };
const buckets = bucketsOf(range, "en-US");
const at = (day: number, hour: number, minute = 0) => new Date(2026, 11, day, hour, minute).getTime();
const call = (over: Partial<RawCall>): RawCall => ({ direction: "incoming", created_at: at(14, 10), duration: 0, missed: false, kind: "pstn", phone_e164: "+15550001111", phone_number_id: "pn_a", ...over });

describe("outcomes", () => {
  it.each([
    ["voicemail", { is_voicemail: true, missed: true }, "voicemail"],
    ["hung up in the menu", { outcome: "abandoned_menu" }, "hung_up"],
    ["not connected", { outcome: "out_of_hours" }, "hung_up"],
    ["missed", { missed: true }, "missed"],
    ["no answer to an outgoing call", { missed: true, direction: "outgoing" }, "missed"],
    ["the AI", { is_ai_handled: true }, "ai"],
    ["answered by the AI's outcome", { outcome: "answered_by_ai" }, "ai"],
    ["a teammate", {}, "teammate"],
  ])("%s", (_case, over, outcome) => expect(outcomeOf(call(over as Partial<RawCall>))).toBe(outcome));
});

describe("the call report", () => {
  const calls: RawCall[] = [
    call({ created_at: at(14, 9), duration: 59, call_user_id: "u1" }),
    call({ created_at: at(14, 9, 30), duration: 60, call_user_id: "u2" }),
    call({ created_at: at(16, 9), duration: 899, is_ai_handled: true }),
    call({ created_at: at(16, 9, 5), duration: 900, direction: "outgoing", call_user_id: "u1", phone_e164: "+15550002222" }),
    call({ created_at: at(16, 9, 10), missed: true, phone_e164: "+15550003333" }),
    call({ created_at: at(16, 9, 20), is_voicemail: true, missed: true, phone_number_id: null, kind: "whatsapp" }),
    call({ created_at: at(13, 9), duration: 30 }),
    call({ created_at: at(17, 0), duration: 30 }),
  ];
  const report = buildCallReport(calls, range, buckets);

  it("counts the figures, ignoring calls outside the buckets", () => {
    expect(report.metrics).toEqual({ total: 6, answered: 4, missed: 2, hungUp: 0, aiHandled: 1, voicemail: 1, avgTalkSeconds: Math.round((59 + 60 + 899 + 900) / 4) });
  });

  it("keeps an empty bucket at 0 answer rate and 0 talk time, not NaN", () => {
    expect(report.days[1]).toEqual({});
    expect(report.answerRate).toEqual([100, 0, 50]);
    expect(report.talkTime).toEqual([60, 0, 900]);
  });

  it.each([
    [59, 0],
    [60, 1],
    [299, 1],
    [300, 2],
    [899, 2],
    [900, 3],
  ])("puts %d s into length band %d", (s, band) => expect(lengthBand(s)).toBe(band));

  it("bands answered calls by direction and counts channels and lines", () => {
    expect(report.breakdowns.lengths).toEqual({ all: [1, 1, 1, 1], incoming: [1, 1, 1, 0], outgoing: [0, 0, 0, 1] });
    expect(report.breakdowns.channel).toEqual({ pstn: 5, whatsapp: 1, internal: 0 });
    expect(Object.fromEntries(report.breakdowns.lines)).toEqual({ pn_a: { calls: 5, answered: 4 } });
  });

  it("gives each handler answered, placed and talk time; the AI row last when sorted by messages", () => {
    const rows = teamRows(report.breakdowns.handlers, new Map([["u2", 4]]));
    expect(sortTeam(rows, "answered").map((r) => [r.id, r.answered, r.placed, r.talkSeconds, r.averageSeconds, r.messages])).toEqual([
      ["u1", 1, 1, 959, 480, 0],
      ["u2", 1, 0, 60, 60, 4],
      ["ai", 1, null, 899, 899, null],
    ]);
    expect(sortTeam(rows, "messages").map((r) => r.id)).toEqual(["u2", "u1", "ai"]);
    expect(sortTeam(rows, "placed").map((r) => r.id)).toEqual(["u1", "u2", "ai"]);
    expect(sortTeam(rows, "talk").map((r) => r.id)).toEqual(["u1", "ai", "u2"]);
    expect(rows.map((r) => Math.round(r.share!))).toEqual([33, 33, 33]);
    expect(teamRows(new Map([["u1", { answered: 0, placed: 2, talkSeconds: 0, talkCalls: 0 }]]), new Map())[0]).toMatchObject({ share: null, averageSeconds: null });
  });

  it.each([1, 3, 7, 100])("is the same when tallied %d calls at a time", (slice) => {
    const tally = callTally(range, buckets, latestOutgoing(calls));
    for (let from = 0; from < calls.length; from += slice) tally.add(calls, from, Math.min(calls.length, from + slice));
    expect(tally.finish()).toEqual(buildCallReport(calls, range, buckets, latestOutgoing(calls)));
  });
});

describe("missed, not called back", () => {
  const missedAt = (hour: number) => call({ created_at: at(15, hour), missed: true, phone_e164: "+15550009999" });
  const callBack = call({ created_at: at(15, 11), direction: "outgoing", duration: 40, phone_e164: "+15550009999", call_user_id: "u1" });
  const incomingOnly = (list: RawCall[]) => list.filter((c) => c.direction === "incoming");
  it.each([
    ["rung back at 11:00 after a 10:00 miss", [missedAt(10), callBack], []],
    ["missed again at 12:00", [missedAt(10), callBack, missedAt(12)], [{ number: "+15550009999", calls: 1, missed: 1, last: at(15, 12) }]],
    ["never rung back", [missedAt(10)], [{ number: "+15550009999", calls: 1, missed: 1, last: at(15, 10) }]],
  ])("%s, even when the filter shows incoming calls only", (_case, all, expected) => {
    const report = buildCallReport(incomingOnly(all), range, buckets, latestOutgoing(all));
    expect([...report.breakdowns.missedCallers.values()]).toEqual(expected);
  });
});

describe("busiest times", () => {
  const grid = (cells: Array<[number, number, number]>) => {
    const heat = Array.from({ length: 24 }, () => [0, 0, 0, 0, 0, 0, 0]);
    for (const [h, d, n] of cells) heat[h]![d] = n;
    return heat;
  };
  it.each([
    ["calls only at 9 AM", [[9, 0, 3]], 5, 12],
    ["calls only at 12 AM", [[0, 2, 1]], 0, 7],
    ["calls only at 11 PM", [[23, 2, 1]], 16, 23],
    ["calls from 6 AM to 8 PM", [[6, 0, 1], [20, 1, 1]], 6, 20],
  ])("%s give rows from hour %d to %d", (_case, cells, first, last) => {
    const hours = heatHours(grid(cells as Array<[number, number, number]>));
    expect([hours[0], hours.at(-1)]).toEqual([first, last]);
    expect(hours.length).toBeGreaterThanOrEqual(8);
  });
  it("names the first largest cell, hours before days", () => {
    expect(busiestCell(grid([[14, 3, 5], [10, 4, 5], [10, 1, 5]]))).toEqual({ hour: 10, day: 1, count: 5 });
    expect(busiestCell(grid([]))).toBeNull();
    expect(heatHours(grid([]))).toEqual([]);
  });
  it.each([
    [0, 10, 0],
    [1, 10, 1],
    [5, 10, 3],
    [10, 10, 6],
  ])("shades %d of a busiest %d as %d", (n, busiest, shade) => expect(heatShade(n, busiest)).toBe(shade));
  it.each([
    [0, "12 AM"],
    [9, "9 AM"],
    [12, "12 PM"],
    [23, "11 PM"],
  ])("labels hour %d %s", (h, text) => expect(hourLabel(h)).toBe(text));
});

describe("numbers in text", () => {
  it.each([
    [percentText(0, 0), "—"],
    [percentText(2, 3), "67%"],
    [minutesText(0), "—"],
    [minutesText(65), "1:05"],
    [talkText(0), "—"],
    [talkText(42), "42s"],
    [talkText(600), "10m"],
    [talkText(3_900), "1h 05m"],
  ])("%s is %s", (text, expected) => expect(text).toBe(expected));
});
