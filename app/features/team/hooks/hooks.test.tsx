import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Role } from "../model/roles";
import { PREVIEW_DELAY_MS, useInvitePreview } from "./useInvitePreview";
import { applyChange } from "./useRoles";

describe("the invitation preview", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks once the list has rested 400 ms, and only the current list's answer counts", async () => {
    const answers: Array<(value: { success: boolean; data: unknown }) => void> = [];
    const asked: string[][] = [];
    const sender = (emails: string[]) =>
      new Promise<{ success: boolean; data: unknown }>((resolve) => {
        asked.push(emails);
        answers.push(resolve);
      });
    const { result, rerender } = renderHook(({ list }) => useInvitePreview(list, sender), { initialProps: { list: ["a@x.test"] } });
    expect(result.current.loading).toBe(true);
    await act(async () => void vi.advanceTimersByTime(PREVIEW_DELAY_MS - 1));
    rerender({ list: ["a@x.test", "b@x.test"] });
    await act(async () => void vi.advanceTimersByTime(PREVIEW_DELAY_MS - 1));
    expect(asked).toEqual([]);
    await act(async () => void vi.advanceTimersByTime(1));
    expect(asked).toEqual([["a@x.test", "b@x.test"]]);
    rerender({ list: ["b@x.test"] });
    await act(async () => void vi.advanceTimersByTime(PREVIEW_DELAY_MS));
    expect(asked).toHaveLength(2);
    // The newer list's answer comes first; the older one, arriving late, is ignored.
    await act(async () => answers[1]!({ success: true, data: { results: [{ email: "b@x.test", status: "valid" }], seats: { new_seats: 1 } } }));
    await act(async () => answers[0]!({ success: true, data: { results: [], seats: { new_seats: 2 } } }));
    expect(result.current.arrived).toBe(true);
    expect(result.current.preview?.seats?.newSeats).toBe(1);
  });

  it("an empty list asks nothing and clears the preview", async () => {
    const sender = vi.fn(async () => ({ success: true, data: {} }));
    const { result } = renderHook(() => useInvitePreview([], sender));
    await act(async () => void vi.advanceTimersByTime(1000));
    expect(sender).not.toHaveBeenCalled();
    expect(result.current).toEqual({ preview: null, arrived: false, failed: false, loading: false, retry: expect.any(Function) });
  });
});

describe("one change of a role", () => {
  const role: Role = { id: "cr", baseRole: "member", customRoleId: "cr", name: "Desk", description: null, permissions: ["see_all_numbers", "play_recordings"], userIds: [] };
  it.each<[string, Parameters<typeof applyChange>[1], ReturnType<typeof applyChange>]>([
    ["switching one on keeps the others as read now", { permission: "view_team_analytics", on: true }, { name: "Desk", description: "", permissions: ["see_all_numbers", "play_recordings", "view_team_analytics"] }],
    ["switching one off", { permission: "see_all_numbers", on: false }, { name: "Desk", description: "", permissions: ["play_recordings"] }],
    ["switching on one already on adds it once", { permission: "play_recordings", on: true }, { name: "Desk", description: "", permissions: ["see_all_numbers", "play_recordings"] }],
    ["a rename keeps the permissions", { name: "Front", description: "Answers" }, { name: "Front", description: "Answers", permissions: ["see_all_numbers", "play_recordings"] }],
  ])("%s", (_name, change, fields) => {
    expect(applyChange(role, change)).toEqual(fields);
  });
});
