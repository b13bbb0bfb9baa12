import { describe, expect, it } from "vitest";
import type { RingTarget } from "../../../../lib/numbers";
import { weekFromService } from "../../../../lib/schedule/weeklyHours";
import { hoursSourcePatch, seedDays, daysFromWeek, weekFromDays } from "../../model/stepHours";
import { createCallFlowTree } from "../../stores/callFlowTree";
import { extensionNote, extensionRoster } from "./extensions";
import { addOption, changeDigit, MENU_DIGITS, removeOption, type BranchLinks } from "./menuOptions";
import { compileCanvas } from "../../model";
import { setSeparateExits } from "./separateExits";
import { joinsAfter, lateJoinWarning, reorderSequential, setJoinsAfter, startTimes } from "./ringTiming";
import { numberZoneIdentifier, stepTimezone, zoneForStep } from "./timezone";

const t = (id: string, s: number | null = null): RingTarget => ({ kind: "user", user_id: id, ring_timeout_seconds: s });
const ids = (list: RingTarget[]) => list.map((x) => (x.kind === "user" ? `${x.user_id}:${x.ring_timeout_seconds}` : ""));

describe("sequential ring timing", () => {
  it("A, B, C with B after 10s, C after the default, 15s in total: B at 10s, C at 15s, only C named", () => {
    let list = [t("A"), t("B"), t("C")];
    list = setJoinsAfter(list, 1, 10);
    list = setJoinsAfter(list, 2, null);
    expect(ids(list)).toEqual(["A:10", "B:null", "C:null"]);
    expect(joinsAfter(list, 1)).toBe(10);
    expect(startTimes(list)).toEqual([0, 10, 15]);
    expect(lateJoinWarning(list, ["A", "B", "C"], 15)).toBe("Ringing stops at 15s, before C would join.");
    expect(lateJoinWarning(list, ["A", "B", "C"], 20)).toBeNull();
  });

  it.each([
    // A, B joins after 10, C joins after 20; rows keep their own values.
    ["last to first", 2, 0, ["C:null", "A:10", "B:null"]],
    ["first to last", 0, 2, ["B:20", "C:null", "A:null"]],
    ["middle up", 1, 0, ["B:null", "A:20", "C:null"]],
  ])("reordering carries each row's own Joins after: %s", (_n, from, to, expected) => {
    const list = [t("A", 10), t("B", 20), t("C")];
    expect(ids(reorderSequential(list, from, to))).toEqual(expected);
  });
});

describe("phone menu options", () => {
  const tree = () => {
    let n = 0;
    const store = createCallFlowTree({ newId: () => `n${++n}` });
    const menu = store.getState().addNode("phone_menu")!;
    const ring = store.getState().addNode("ring")!;
    const links: BranchLinks = {
      targetOf: (b) => store.getState().edges.find((e) => e.source === menu && (e.sourceHandle ?? "next") === b)?.target ?? null,
      link: (b, to) => store.getState().linkBranch(menu, b, to),
      unlink: (b) => store.getState().unlinkBranch(menu, b),
    };
    return { store, menu, ring, links };
  };

  it("re-digiting 1 to 4 keeps the step it led to, now under key 4", () => {
    const { store, ring, links } = tree();
    links.link("1", ring);
    const keys = changeDigit({ kind: "phone_menu", keys: [{ digit: "1", label: "Sales" }] }, 0, "4", links);
    expect(keys).toEqual([{ digit: "4", label: "Sales" }]);
    expect(store.getState().edges.map((e) => [e.sourceHandle, e.target])).toEqual([["4", ring]]);
  });

  it("a digit in use by another row is refused; removing a row unlinks it", () => {
    const { store, ring, links } = tree();
    links.link("2", ring);
    const data = { kind: "phone_menu", keys: [{ digit: "1", label: "A" }, { digit: "2", label: "B" }] };
    expect(changeDigit(data, 0, "2", links)).toEqual(data.keys);
    expect(removeOption(data, 1, links)).toEqual([{ digit: "1", label: "A" }]);
    expect(store.getState().edges).toEqual([]);
  });

  it("adds the first free digit in 1…9, 0 order; ten digits offer no more", () => {
    expect(addOption({ kind: "phone_menu" })).toEqual([{ digit: "1", label: "Option 1" }, { digit: "2", label: "Option 2" }]);
    expect(addOption({ kind: "phone_menu", keys: ["1", "2", "3", "4", "5", "6", "7", "8", "9"].map((digit) => ({ digit, label: "x" })) })!.at(-1)).toEqual({ digit: "0", label: "Option 0" });
    expect(addOption({ kind: "phone_menu", keys: MENU_DIGITS.map((digit) => ({ digit, label: "x" })) })).toBeNull();
  });
});

describe("custom hours", () => {
  it("canvas days and the weekly editor's week go both ways; missing days show closed 09:00–17:00", () => {
    const week = weekFromDays([{ day: "Monday", closed: false, from: "08:30", to: "12:00" }, { day: "Saturday", closed: true }]);
    expect(week.Monday).toEqual({ open: true, from: "08:30", to: "12:00" });
    expect(week.Saturday).toEqual({ open: false, from: "09:00", to: "17:00" });
    expect(week.Sunday).toEqual({ open: false, from: "09:00", to: "17:00" });
    expect(weekFromDays(daysFromWeek(week))).toEqual(week);
    expect(weekFromDays(seedDays())).toEqual(weekFromService(["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"].map((d) => ({ day_of_week: d, closed_all_day: false, from_time: "09:00:00", to_time: "17:00:00" }))));
  });

  it.each([
    ["seeds the week and the number's zone", { kind: "business_hours" }, "Europe/London", { source: "custom", days: seedDays(), timezone: "Europe/London" }],
    ["keeps its own days and zone", { kind: "business_hours", days: [{ day: "Monday", closed: true }], timezone: "Asia/Tokyo" }, "Europe/London", { source: "custom", days: [{ day: "Monday", closed: true }], timezone: "Asia/Tokyo" }],
    ["a number without hours leaves the zone null", { kind: "business_hours" }, null, { source: "custom", days: seedDays(), timezone: null }],
  ])("choosing custom %s", (_n, data, zone, expected) => {
    expect(hoursSourcePatch(data, "custom", zone)).toEqual(expected);
  });

  it("choosing the number's hours changes only the source", () => {
    expect(hoursSourcePatch({ kind: "business_hours", source: "custom", days: seedDays() }, "configured", "Europe/London")).toEqual({ source: "configured" });
  });

  it("the zone both ways: the picker shows the zone of the stored identifier, a pick stores the identifier", () => {
    const zones = [
      { id: "tz_london", name: "London", utc_offset: "+00:00", timezone_identifier: "Europe/London" },
      { id: "tz_eastern", name: "Eastern", utc_offset: "-05:00", timezone_identifier: "America/New_York" },
    ];
    expect(zoneForStep(zones, "America/New_York")?.id).toBe("tz_eastern");
    expect(zoneForStep(zones, "tz_eastern")).toBeNull();
    expect(zoneForStep(zones, null)).toBeNull();
    expect(stepTimezone(zones[1]!)).toBe("America/New_York");
    expect(numberZoneIdentifier(zones, "tz_london")).toBe("Europe/London");
    expect(numberZoneIdentifier(zones, null)).toBeNull();
  });
});

describe("extensions", () => {
  const m = (id: string, extension: string | null, name: string | null = id) => ({ id, name, email: `${id}@x.test`, extension });

  it("lists teammates with one in numeric order, naming the others", () => {
    const roster = extensionRoster([m("Rita", "101"), m("Sam", null), m("Demo", "12"), m("Kai", null), m("lee", null, null)]);
    expect(roster.listed.map((x) => x.extension)).toEqual(["12", "101"]);
    expect(roster.without).toEqual(["Sam", "Kai", "lee@x.test"]);
    expect(extensionNote(2, roster.without)).toBe("Set on each teammate in Settings → Team. Sam, Kai, lee@x.test have none yet.");
  });

  it.each([
    [1, ["Sam"], "Set on each teammate in Settings → Team. Sam has none yet."],
    [2, [], "Set on each teammate in Settings → Team."],
    [0, ["Sam", "Kai"], "Nobody has an extension yet. Give teammates one in Settings → Team."],
  ])("note with %i listed and %j without", (listed, without, text) => {
    expect(extensionNote(listed, without)).toBe(text);
  });
});

describe("last agent exits", () => {
  it("turning separate exits off drops the no-agent link; both exits then go to If not reached", () => {
    let n = 0;
    const store = createCallFlowTree({ newId: () => `n${++n}` });
    const agent = store.getState().addNode("last_agent")!;
    const a = store.getState().addNode("voicemail")!;
    const b = store.getState().addNode("end_call")!;
    store.getState().updateNodeData(agent, { separateExits: true });
    store.getState().linkBranch(agent, "no_agent", a);
    store.getState().linkBranch(agent, "no_answer", b);
    store.getState().updateNodeData(agent, setSeparateExits(false, { unlink: (branch) => store.getState().unlinkBranch(agent, branch) }));
    const { nodes, edges } = store.getState();
    expect(edges.map((e) => e.sourceHandle)).toEqual(["no_answer"]);
    const config = compileCanvas(nodes, edges).steps.find((s) => s.canvasId === agent)!.config;
    expect(config).toMatchObject({ no_agent_node_id: b, no_answer_node_id: b });
  });
});
