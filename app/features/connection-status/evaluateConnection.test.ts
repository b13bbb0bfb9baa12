import { describe, expect, it } from "vitest";
import { manualTimers } from "../../lib/realtime/manualTimers";
import { createSyncStatus, type SyncStatus } from "../../lib/sync/syncStatus";
import { ConnectionMonitor } from "./connectionMonitor";
import { lostAtLabel } from "./statusPage";

// A step: at this time (ms from the start), change the status and/or the
// browser's online flag (or dismiss), then the view should show this.
type Step = [at: number, change: Partial<{ status: SyncStatus; online: boolean; dismiss: true }>, shows: string];

function run(steps: Step[]) {
  const clock = manualTimers(0);
  const status = createSyncStatus();
  let online = true;
  const monitor = new ConnectionMonitor({
    status,
    isOnline: () => online,
    events: null,
    timers: clock,
    reconnect: () => {},
    reload: () => {},
  });
  monitor.subscribe(() => {});
  const seen: string[] = [];
  for (const [at, change, expected] of steps) {
    clock.advance(at - clock.now());
    if (change.online !== undefined) {
      online = change.online;
      monitor.evaluate();
    }
    if (change.status) status.set(change.status);
    if (change.dismiss) monitor.dismiss();
    const view = monitor.getView();
    const shown = view.notice ? `${view.notice.kind}${view.banner ? " banner" : ""}${view.row ? " row" : ""}` : "nothing";
    seen.push(`${at}: ${shown}`);
    expect(`${at}: ${shown}`).toBe(`${at}: ${expected}`);
  }
  return seen;
}

const live: SyncStatus = { phase: "live" };
const connecting: SyncStatus = { phase: "connecting" };
const catchingUp: SyncStatus = { phase: "catchingUp" };

describe("connection banner evaluation", () => {
  it.each<[string, Step[]]>([
    [
      "a 3 s drop shows nothing",
      [
        [0, { status: live }, "nothing"],
        [1_000, { status: connecting }, "nothing"],
        [4_000, { status: catchingUp }, "nothing"],
        [4_500, { status: live }, "nothing"],
        [10_000, {}, "nothing"],
      ],
    ],
    [
      "offline for 5 s: offline, reconnecting, back online, up to date for 2 s",
      [
        [0, { status: live }, "nothing"],
        [1_000, { online: false, status: connecting }, "nothing"],
        [4_999, {}, "nothing"],
        [5_000, {}, "offline banner row"],
        [6_000, { online: true }, "reconnecting banner row"],
        [6_500, { status: catchingUp }, "catchingUp banner"],
        [7_000, { status: live }, "upToDate banner"],
        [8_999, {}, "upToDate banner"],
        [9_000, {}, "nothing"],
      ],
    ],
    [
      "a socket reconnecting for 10 s while online shows only the row",
      [
        [0, { status: live }, "nothing"],
        [1_000, { status: connecting }, "nothing"],
        [5_000, {}, "reconnecting row"],
        [11_000, {}, "reconnecting row"],
        [11_500, { status: catchingUp }, "nothing"],
      ],
    ],
    [
      "a drop before the connection was ever live shows nothing",
      [
        [0, { status: connecting }, "nothing"],
        [10_000, {}, "nothing"],
      ],
    ],
    [
      "a halt shows at once",
      [
        [0, { status: live }, "nothing"],
        [1_000, { status: { phase: "halted" } }, "stopped banner row"],
      ],
    ],
    [
      "waiting for a retry is unreachable after 4 s",
      [
        [0, { status: live }, "nothing"],
        [1_000, { status: { phase: "waiting", retryAt: 31_000 } }, "nothing"],
        [5_000, {}, "unreachable banner row"],
      ],
    ],
    [
      "a dismissed offline banner keeps the row until the connection is live",
      [
        [0, { status: live }, "nothing"],
        [1_000, { online: false, status: connecting }, "nothing"],
        [5_000, {}, "offline banner row"],
        [6_000, { dismiss: true }, "offline row"],
        [7_000, { online: true, status: catchingUp }, "catchingUp"],
        [8_000, { status: live }, "nothing"],
      ],
    ],
  ])("%s", (_name, steps) => {
    run(steps);
  });

  it("stops its timer when stopped and forgets the outage", () => {
    run([
      [0, { status: live }, "nothing"],
      [1_000, { online: false, status: connecting }, "nothing"],
      [5_000, {}, "offline banner row"],
      [6_000, { status: { phase: "stopped" }, online: true }, "nothing"],
    ]);
  });
});

describe("lost connection label", () => {
  it.each([
    [null, "—"],
    [59_000, "Just now"],
    [60_000, "1m ago"],
    [3_599_000, "59m ago"],
    [7_200_000, "2h ago"],
  ])("%s ms ago reads %s", (ago, label) => {
    const now = 100_000_000;
    expect(lostAtLabel(ago === null ? null : now - ago, now)).toBe(label);
  });
});
