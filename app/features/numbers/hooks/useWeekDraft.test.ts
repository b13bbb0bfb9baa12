import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useWeekDraft } from "./useWeekDraft";

const monday = [{ day_of_week: "Monday", closed_all_day: false, from_time: "09:00", to_time: "17:00" }];

describe("the week while it is edited", () => {
  it("keeps a day that closes before it opens in the row, unsent, and writes it once it is valid", async () => {
    const write = vi.fn(() => Promise.resolve());
    const { result } = renderHook(() => useWeekDraft(monday, write));
    act(() => result.current.change("Monday", { from: "18:00" }));
    expect(write).not.toHaveBeenCalled();
    expect(result.current.shown.Monday).toEqual({ open: true, from: "18:00", to: "17:00" });
    await act(async () => result.current.change("Monday", { to: "20:00" }));
    expect(write).toHaveBeenCalledTimes(1);
    expect((write.mock.calls[0] as unknown as [Record<string, { from: string; to: string }>])[0].Monday).toMatchObject({ from: "18:00", to: "20:00" });
  });

  it("shows the edited week until the last write settles, and a closed day reopens with its times", async () => {
    let settle!: () => void;
    const write = vi.fn(() => new Promise<void>((r) => (settle = r)));
    const days = [{ day_of_week: "Friday", closed_all_day: false, from_time: "10:00", to_time: "14:00" }];
    const { result, rerender } = renderHook(({ d }) => useWeekDraft(d, write), { initialProps: { d: days as unknown } });
    act(() => result.current.change("Friday", { closed: true }));
    expect(result.current.shown.Friday.open).toBe(false);
    // The service stores the closed day without times.
    rerender({ d: [{ day_of_week: "Friday", closed_all_day: true, from_time: null, to_time: null }] });
    await act(async () => settle());
    expect(result.current.shown.Friday).toEqual({ open: false, from: "10:00", to: "14:00" });
    act(() => result.current.change("Friday", { closed: false }));
    expect(result.current.shown.Friday).toEqual({ open: true, from: "10:00", to: "14:00" });
  });
});
