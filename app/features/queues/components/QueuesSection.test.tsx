import { act, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { syncCallQueuesFromSync } from "../../../lib/db";
import { useEmptyDatabase } from "../../../lib/db/testing";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { dutyTooltip, useMyQueues } from "./QueuesSection";

useEmptyDatabase();
const tz = process.env.TZ;
afterEach(() => {
  vi.useRealTimers();
  process.env.TZ = tz;
});

describe("the sidebar's queues over time", () => {
  it("logged out for the rest of the day at 22:00: until 11:59 PM, on duty again just after midnight", async () => {
    process.env.TZ = "America/Los_Angeles";
    const at22 = new Date(2026, 11, 16, 22, 0);
    const end = new Date(2026, 11, 16, 23, 59, 59, 999);
    currentUserStore.setState({ userId: "u1" });
    await syncCallQueuesFromSync([{ id: "q1", team_id: "t", name: "Sales", emoji: "", distribution: "ring_all", ring_seconds: 20, announce_position: false, announce_wait_time: false, wrap_up_seconds: 0, member_user_ids: ["u1"], agents: [{ user_id: "u1", logged_in: false, logged_out_until: end.toISOString() }] }]);
    let now = at22.getTime();
    // The page clock runs on by itself for the database's reads; the test moves it two hours at once.
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"], shouldAdvanceTime: true });
    const { result } = renderHook(() => useMyQueues(() => now));
    await waitFor(() => expect(result.current).toHaveLength(1));
    expect(result.current[0]).toMatchObject({ loggedIn: false });
    expect(dutyTooltip(result.current[0]!).replace(/\u202f/g, " ")).toMatch(/^Logged out until 11:59\sPM$/);

    // The section looks again 250 ms after the end: on the page clock, just over two hours on.
    now = end.getTime() + 250;
    await act(async () => {
      vi.advanceTimersByTime(2 * 3_600_000 + 1_000);
    });
    expect(result.current[0]).toMatchObject({ loggedIn: true, loggedOutUntil: null });
  });
});
