import { describe, expect, it } from "vitest";
import { historyGroups, readThreadList, timeLabel } from "./history";

// Local times: the groups follow calendar days, not 24-hour spans.
const local = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min);

describe("the history screen", () => {
  const now = local(2026, 12, 16, 0, 5);
  const threads = [
    { id: "late", title: "Late last night", updatedAt: local(2026, 12, 15, 23, 55).toISOString() },
    { id: "now", title: "Missed CALLS today", updatedAt: local(2026, 12, 16, 0, 1).toISOString() },
    { id: "week", title: "Voicemails", updatedAt: local(2026, 12, 10).toISOString() },
    { id: "old", title: "Contacts", updatedAt: local(2026, 12, 9).toISOString() },
  ];

  it("groups by calendar day near midnight, newest first", () => {
    expect(historyGroups(threads, now).map((g) => [g.group, g.threads.map((t) => t.id)])).toEqual([
      ["Today", ["now"]],
      ["Yesterday", ["late"]],
      ["This week", ["week"]],
      ["Earlier", ["old"]],
    ]);
  });

  it("searches titles in any case", () => {
    expect(historyGroups(threads, now, "calls").flatMap((g) => g.threads.map((t) => t.id))).toEqual(["now"]);
    expect(historyGroups(threads, now, "nothing")).toEqual([]);
  });

  it.each([
    [local(2026, 12, 16, 0, 1), "12:01 am"],
    [local(2026, 12, 15, 23, 55), "Yesterday"],
    [local(2026, 12, 10), "Thu"],
    [local(2026, 12, 9), "Dec 9"],
  ])("labels %s as %s", (then, label) => expect(timeLabel(then, now, "en-US")).toBe(label));

  it("reads a list, naming an untitled thread", () => {
    expect(readThreadList({ threads: [{ id: "a", title: " ", updatedAt: "2026-12-01T00:00:00Z" }, { title: "no id" }] })).toEqual([{ id: "a", title: "New chat", updatedAt: "2026-12-01T00:00:00Z" }]);
    expect(readThreadList(null)).toEqual([]);
  });
});
