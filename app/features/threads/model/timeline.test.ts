import { describe, expect, it } from "vitest";
import type { ThreadEntry } from "./entries";
import { buildTimeline, dayLabel, estimateHeight, timeLabel } from "./timeline";

const local = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min);
const sms = (id: string, at: Date, direction: "incoming" | "outgoing" = "incoming"): ThreadEntry => ({
  kind: "sms", id, serverId: id, phoneNumberId: null, createdAt: at.toISOString(), direction, sender: "", body: id, status: "", media: [],
});
const activity = (id: string, at: Date, eventType = "conversation_assigned"): ThreadEntry => ({
  kind: "activity", id, serverId: id, createdAt: at.toISOString(), eventType, actorUserId: null, subjectUserId: null, targetId: null, data: null,
});
const shape = (items: ReturnType<typeof buildTimeline>) => items.map((i) => (i.type === "entry" || i.type === "activity" ? i.id : i.type));

describe("timeline", () => {
  const now = local(2026, 3, 10, 15);

  it("puts a date item between 23:59 and 00:01 of the next day", () => {
    const items = buildTimeline([sms("a", local(2026, 3, 8, 23, 59)), sms("b", local(2026, 3, 9, 0, 1))], null, now);
    expect(items.map((i) => i.id)).toEqual(["date-2026-3-8", "a", "date-2026-3-9", "b"]);
  });

  it("gives events 2 minutes apart one time label and one 7 minutes later its own", () => {
    const at = (min: number) => local(2026, 3, 10, 9, min);
    const items = buildTimeline([activity("e1", at(0)), activity("e2", at(2)), activity("e3", at(4)), activity("e4", at(11))], null, now);
    expect(shape(items)).toEqual(["date", "time", "e1", "e2", "e3", "time", "e4"]);
    expect(items[1]).toMatchObject({ id: "time-e1", label: "9:00 am" });
  });

  it("starts a new time label after an entry between events, and skips events of other types", () => {
    const at = (min: number) => local(2026, 3, 10, 9, min);
    const items = buildTimeline([activity("e1", at(0)), sms("s", at(1)), activity("e2", at(2)), activity("x", at(3), "reaction_added")], null, now);
    expect(shape(items)).toEqual(["date", "time", "e1", "s", "time", "e2"]);
  });

  it("places \"New\" once, before the first incoming entry after the seen time", () => {
    const seen = local(2026, 3, 10, 10).getTime();
    const items = buildTimeline(
      [sms("old", local(2026, 3, 10, 9)), sms("mine", local(2026, 3, 10, 11), "outgoing"), sms("in1", local(2026, 3, 10, 12)), sms("in2", local(2026, 3, 10, 13))],
      seen,
      now,
    );
    expect(shape(items)).toEqual(["date", "old", "mine", "new", "in1", "in2"]);
    expect(shape(buildTimeline([sms("in", local(2026, 3, 10, 12))], null, now))).toEqual(["date", "in"]);
  });

  it.each([
    [local(2026, 3, 10, 1), "Today"],
    [local(2026, 3, 9, 23), "Yesterday"],
    [local(2026, 3, 8), "Sunday"],
    [local(2026, 3, 4), "Wednesday"],
    [local(2026, 3, 3), "Mar 3"],
    [local(2025, 12, 31), "Dec 31, 2025"],
  ])("labels %s as %s", (at, label) => {
    expect(dayLabel(at, now)).toBe(label);
  });

  it.each([
    [local(2026, 3, 10, 0, 5), "12:05 am"],
    [local(2026, 3, 10, 12, 0), "12:00 pm"],
    [local(2026, 3, 10, 15, 7), "3:07 pm"],
  ])("time label of %s", (at, label) => {
    expect(timeLabel(at)).toBe(label);
  });

  it("estimates rows before they are measured", () => {
    const items = buildTimeline([activity("e", local(2026, 3, 10, 9)), sms("s", local(2026, 3, 10, 9, 1))], local(2026, 3, 10, 8).getTime(), now);
    expect(items.map(estimateHeight)).toEqual([44, 22, 28, 24, 64]);
    expect(estimateHeight(undefined)).toBe(92);
  });
});
