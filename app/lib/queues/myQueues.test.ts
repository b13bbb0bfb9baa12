import { afterEach, describe, expect, it } from "vitest";
import { endOfToday, loggedIn, MAX_RECOMPUTE_MS, myQueues, recomputeDelay } from "./myQueues";
import type { CallQueue } from "../db";

const NOW = Date.UTC(2026, 11, 16, 12, 0, 0);
const iso = (ms: number) => new Date(ms).toISOString();
const row = (id: string, name: string, members: string[], agents: unknown[] = []) => ({ serverId: id, name, emoji: "", memberUserIds: members, agents }) as unknown as CallQueue;

describe("whether the agent is on duty", () => {
  it.each([
    ["logged in", { user_id: "u", logged_in: true, logged_out_until: null }, true],
    ["logged out with no end", { user_id: "u", logged_in: false, logged_out_until: null }, false],
    ["logged out until a passed end", { user_id: "u", logged_in: false, logged_out_until: iso(NOW - 1) }, true],
    ["logged out until the end now", { user_id: "u", logged_in: false, logged_out_until: iso(NOW) }, true],
    ["logged out until a future end", { user_id: "u", logged_in: false, logged_out_until: iso(NOW + 60_000) }, false],
    ["logged out until an unreadable end", { user_id: "u", logged_in: false, logged_out_until: "soon" }, false],
    ["no entry", undefined, true],
  ])("%s", (_case, entry, expected) => expect(loggedIn(entry, NOW)).toBe(expected));
});

describe("the sidebar's queues", () => {
  const rows = [
    row("q_b", "billing", ["u2"]),
    row("q_s", "Sales", ["u1", "u2"], [{ user_id: "u1", logged_in: false, logged_out_until: iso(NOW + 3_600_000) }]),
    row("q_a", "Alpha", ["u1"], [{ user_id: "u1", logged_in: false, logged_out_until: null }]),
  ];
  it("holds the user's queues, sorted by name, with their duty and end", () => {
    expect(myQueues(rows, "u1", false, NOW)).toEqual([
      { id: "q_a", name: "Alpha", emoji: "🎧", isMember: true, loggedIn: false, loggedOutUntil: null },
      { id: "q_s", name: "Sales", emoji: "🎧", isMember: true, loggedIn: false, loggedOutUntil: new Date(NOW + 3_600_000) },
    ]);
  });
  it("adds every other queue, unsorted names case-insensitively, for a user who manages numbers", () => {
    expect(myQueues(rows, "u1", true, NOW).map((q) => [q.name, q.isMember])).toEqual([
      ["Alpha", true],
      ["billing", false],
      ["Sales", true],
    ]);
  });
});

describe("when the section looks again", () => {
  const q = (until: number | null) => ({ id: "q", name: "", emoji: "", isMember: true, loggedIn: until === null, loggedOutUntil: until === null ? null : new Date(until) });
  it.each([
    ["no end", [q(null)], null],
    ["250 ms after the earliest end", [q(NOW + 10_000), q(NOW + 5_000)], 5_250],
    ["an end just passed", [q(NOW - 1)], 250],
    ["an end a month away waits a day at most", [q(NOW + 30 * 86_400_000)], MAX_RECOMPUTE_MS],
  ])("%s", (_case, queues, delay) => expect(recomputeDelay(queues, NOW)).toBe(delay));
});

describe("the rest of the day", () => {
  const tz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = tz;
  });
  it.each(["America/Los_Angeles", "Europe/London"])("in %s ends at 23:59:59.999 local time", (zone) => {
    process.env.TZ = zone;
    const at22 = new Date(2026, 11, 16, 22, 0, 0);
    const end = endOfToday(at22);
    expect([end.getFullYear(), end.getMonth(), end.getDate(), end.getHours(), end.getMinutes(), end.getSeconds(), end.getMilliseconds()]).toEqual([2026, 11, 16, 23, 59, 59, 999]);
    expect(end.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" })).toBe("11:59 PM");
  });
});
