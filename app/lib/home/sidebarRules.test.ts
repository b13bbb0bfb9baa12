import { describe, expect, it } from "vitest";
import { moveSection, normaliseSectionOrder } from "./sectionOrderStore";
import { RAIL_SLOTS, SIDEBAR_SLOTS, teamPlaceholderCount, teamSlots } from "./teamSlots";

describe("section order", () => {
  it.each<[string, unknown, string[]]>([
    ["the default", undefined, ["numbers", "views", "team", "call_queues"]],
    ["an unknown id and a repeat", ["team", "bogus", "team"], ["team", "numbers", "views", "call_queues"]],
    ["text where a list belongs", "team", ["numbers", "views", "team", "call_queues"]],
    ["non-text entries", [3, null, "call_queues"], ["call_queues", "numbers", "views", "team"]],
  ])("%s", (_name, stored, expected) => {
    expect(normaliseSectionOrder(stored)).toEqual(expected);
  });

  it.each<[string, -1 | 1, string[]]>([
    ["numbers", -1, ["numbers", "views", "team", "call_queues"]],
    ["numbers", 1, ["views", "numbers", "team", "call_queues"]],
    ["call_queues", 1, ["numbers", "views", "team", "call_queues"]],
    ["team", -1, ["numbers", "team", "views", "call_queues"]],
  ])("moving %s by %i", (id, by, expected) => {
    expect(moveSection(["numbers", "views", "team", "call_queues"], id as "team", by)).toEqual(expected);
  });
});

describe("team rows that fit", () => {
  // slots = floor((H − B − reserved − (row + gap) + gap) / (row + gap)), within [min, max].
  it.each<[string, number, number, typeof SIDEBAR_SLOTS, number]>([
    ["sidebar: a tiny area keeps the minimum", 100, 50, SIDEBAR_SLOTS, 4],
    ["sidebar: exactly five rows", 69 + 36 * 6 - 8, 0, SIDEBAR_SLOTS, 5],
    ["sidebar: one pixel short of five", 69 + 36 * 6 - 9, 0, SIDEBAR_SLOTS, 4],
    ["sidebar: a tall area stops at the maximum", 4000, 0, SIDEBAR_SLOTS, 5],
    ["rail: minimum one", 10, 0, RAIL_SLOTS, 1],
    ["rail: ten rows", 33 + 40 * 11 - 4, 0, RAIL_SLOTS, 10],
    ["rail: at most twenty", 9000, 0, RAIL_SLOTS, 20],
  ])("%s", (_name, h, b, metrics, expected) => {
    expect(teamSlots(h, b, metrics)).toBe(expected);
  });

  it.each<[number, number, boolean, number]>([
    [3, 5, false, 3],
    [8, 5, false, 6],
    [1, 5, true, 2],
    [0, 4, true, 1],
  ])("%i members in %i slots (invite row %s) leave %i placeholders", (members, slots, invite, expected) => {
    expect(teamPlaceholderCount(members, slots, invite)).toBe(expected);
  });
});
