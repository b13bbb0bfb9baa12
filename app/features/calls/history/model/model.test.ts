import { describe, expect, it } from "vitest";
import { Q } from "@nozbe/watermelondb";
import { callsQueryClauses, callsQueryKey, effectiveFilter, type CallsQuery } from "./callsQuery";
import { listItems, pinnedDayLabel, rowsUpTo } from "./listItems";
import type { CallRow } from "../../../../lib/calls";

describe("pills against rules", () => {
  it.each([
    [{ mode: "quick", quick: "missed", rulesActive: true }, { rulesDrive: false, quick: "missed", filtered: true }],
    [{ mode: "rules", quick: "missed", rulesActive: true }, { rulesDrive: true, quick: "all", filtered: true }],
    [{ mode: "rules", quick: "missed", rulesActive: false }, { rulesDrive: false, quick: "missed", filtered: true }],
    [{ mode: "quick", quick: "all", rulesActive: true }, { rulesDrive: false, quick: "all", filtered: false }],
  ] as const)("%j", (input, expected) => expect(effectiveFilter(input)).toEqual(expected));
});

describe("calls query", () => {
  const query: CallsQuery = { scope: { by: "number", phoneNumberId: "pn-1" }, quick: "voicemail", rules: { conjunction: "and", rules: [] } };
  it("is keyed by its JSON and scoped, filtered and sorted newest first", () => {
    expect(callsQueryKey(query)).toBe(`call_history:${JSON.stringify(query)}`);
    expect(callsQueryClauses(query, new Date())).toEqual([
      Q.where("phone_number_id", "pn-1"),
      Q.where("is_voicemail", true),
      Q.sortBy("created_at", Q.desc),
      Q.sortBy("server_id", Q.desc),
    ]);
    expect(callsQueryClauses({ ...query, scope: { by: "kind", kind: "whatsapp" }, quick: "all" }, new Date())[0]).toEqual(Q.where("kind", "whatsapp"));
    expect(callsQueryClauses({ ...query, scope: { by: "number", phoneNumberId: null }, quick: "all" }, new Date())).toHaveLength(2);
  });
});

describe("list items", () => {
  const now = new Date(2026, 11, 14, 10);
  const row = (id: string, d: number, h: number) => ({ id, localId: id, createdAt: new Date(2026, 11, d, h).getTime() }) as CallRow;
  const items = listItems([row("a", 14, 9), row("b", 14, 8), row("c", 13, 20), row("d", 10, 1)], now);
  it("puts a day header before each new day", () => {
    expect(items.map((i) => (i.type === "day" ? i.label : i.row.id))).toEqual(["Today", "a", "b", "Yesterday", "c", "10 December", "d"]);
  });
  it.each([
    [0, "Today", 0],
    [2, "Today", 2],
    [4, "Yesterday", 3],
    [6, "10 December", 4],
  ])("at item %i the pinned label is %s with %i rows up to it", (index, label, rows) => {
    expect(pinnedDayLabel(items, index)).toBe(label);
    expect(rowsUpTo(items, index)).toBe(rows);
  });
});
