import { afterEach, describe, expect, it } from "vitest";
import { agentsInOrder, agentStatus, dayLabel, everyDay, localDay, minutesSeconds, queueRates, snapshotFrom, statsFrom } from "./queueFigures";

const totals = (t: Partial<Record<string, number>>) => statsFrom({ totals: t }).totals;

describe("queue rates", () => {
  it.each([
    ["the sales case", { offered: 10, interrupted: 2, connected: 6, abandoned: 2, answered_within_target: 3 }, { answerRate: 75, abandonRate: 25, serviceLevel: 50 }],
    ["nobody called", {}, { answerRate: null, abandonRate: null, serviceLevel: null }],
    ["every call interrupted", { offered: 3, interrupted: 3 }, { answerRate: null, abandonRate: null, serviceLevel: null }],
    ["calls, none connected", { offered: 3, abandoned: 3 }, { answerRate: 0, abandonRate: 100, serviceLevel: null }],
    ["rounded", { offered: 3, connected: 2, answered_within_target: 1 }, { answerRate: 67, abandonRate: 0, serviceLevel: 50 }],
  ])("%s", (_case, t, expected) => expect(queueRates(totals(t))).toEqual(expected));
});

describe("reading the service's answers", () => {
  it("takes 20 s as the target when none comes and skips malformed days", () => {
    expect(statsFrom({ daily: [{ day: "2026-12-01", connected: 2 }, { connected: 1 }, "x"] })).toMatchObject({ targetSeconds: 20, daily: [{ day: "2026-12-01", connected: 2, abandoned: 0 }] });
  });
  it("reads a snapshot, dropping agents without an id", () => {
    expect(snapshotFrom({ waiting: [{ call_log_id: "c1", from_e164: null, waiting_seconds: 65 }], agents: [{ user_id: "u", unreachable: null }, { unreachable: "offline" }] })).toEqual({
      waiting: [{ callLogId: "c1", from: null, waitingSeconds: 65 }],
      inProgress: [],
      agents: [{ userId: "u", unreachable: null }],
    });
    expect(snapshotFrom(null)).toEqual({ waiting: [], inProgress: [], agents: [] });
  });
  it("orders available agents first and labels each status", () => {
    const agents = [
      { userId: "a", unreachable: "offline" },
      { userId: "b", unreachable: null },
      { userId: "c", unreachable: "on_another_call" },
      { userId: "d", unreachable: null },
    ];
    expect(agentsInOrder(agents).map((a) => a.userId)).toEqual(["b", "d", "a", "c"]);
    expect(agents.map((a) => agentStatus(a).label)).toEqual(["Offline", "Available", "On a call", "Available"]);
    expect(agentStatus({ userId: "x", unreachable: "napping" }).label).toBe("napping");
  });
  it.each([
    [0, "0:00"],
    [65, "1:05"],
    [600, "10:00"],
  ])("%d s reads %s", (s, text) => expect(minutesSeconds(s)).toBe(text));
});

describe("a statistics day", () => {
  const tz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = tz;
  });
  it.each(["America/Los_Angeles", "Pacific/Kiritimati", "UTC"])("in %s is the local date, not the evening before west of UTC", (zone) => {
    process.env.TZ = zone;
    const at = localDay("2025-03-01")!;
    expect([at.getFullYear(), at.getMonth(), at.getDate(), at.getHours()]).toEqual([2025, 2, 1, 0]);
    expect(dayLabel("2025-03-01", "en-US")).toBe("Mar 1");
    expect(dayLabel("nonsense", "en-US")).toBe("nonsense");
  });
});

describe("the 30-day chart's days", () => {
  it("draws every day of the range, quiet days as zero, in order, and leaves out days outside it", () => {
    const to = new Date(2026, 2, 31, 15, 0);
    const from = new Date(to.getTime() - 720 * 3_600_000);
    const days = everyDay(
      [
        { day: "2026-03-29", connected: 2, abandoned: 1 },
        { day: "2026-03-05", connected: 1, abandoned: 0 },
        { day: "2026-01-01", connected: 9, abandoned: 9 },
        { day: "2026-03-29", connected: 1, abandoned: 0 },
      ],
      from,
      to,
    );
    expect(days).toHaveLength(31);
    expect(days[0]!.day).toBe("2026-03-01");
    expect(days.at(-1)!.day).toBe("2026-03-31");
    // A clock change in the range (late March in Europe) neither skips nor repeats a day.
    expect(new Set(days.map((d) => d.day)).size).toBe(31);
    expect(days.find((d) => d.day === "2026-03-29")).toEqual({ day: "2026-03-29", connected: 3, abandoned: 1 });
    expect(days.find((d) => d.day === "2026-03-06")).toEqual({ day: "2026-03-06", connected: 0, abandoned: 0 });
    expect(days.filter((d) => d.connected + d.abandoned > 0)).toHaveLength(2);
  });

  it.each(["__proto__", "constructor", "toString"])("a day named %s from the service is no day of the range", (day) => {
    const to = new Date(2026, 5, 10);
    expect(everyDay([{ day, connected: 1, abandoned: 1 }], new Date(2026, 5, 8), to)).toEqual([
      { day: "2026-06-08", connected: 0, abandoned: 0 },
      { day: "2026-06-09", connected: 0, abandoned: 0 },
      { day: "2026-06-10", connected: 0, abandoned: 0 },
    ]);
  });
});
