import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

const profile = { current: { doNotDisturbUntil: null as string | null } };
vi.mock("./useProfile", () => ({ useProfile: () => profile.current }));

const { usePauseCalls } = await import("./usePauseCalls");

const notify = { success: vi.fn(), error: vi.fn() };

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
  vi.setSystemTime(new Date(2026, 5, 10, 23, 30));
  profile.current = { doNotDisturbUntil: null };
  notify.success.mockReset();
  notify.error.mockReset();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("pausing calls from the account menu", () => {
  it("2 hours at 23:30 reads 'Until tomorrow …' and says it was updated", async () => {
    const send = vi.fn(async () => ({ success: true as const }));
    const { result } = renderHook(() => usePauseCalls(notify, send));
    expect([result.current.label, result.current.choice]).toEqual(["Off", "off"]);
    await act(() => result.current.choose("2h"));
    expect(send).toHaveBeenCalledWith({ do_not_disturb_until: new Date(2026, 5, 11, 1, 30).toISOString() });
    expect(result.current.label).toMatch(/^Until tomorrow /);
    expect(result.current.choice).toBe("2h");
    expect(notify.success).toHaveBeenCalledWith("Do not disturb updated");
  });

  it("'Until end of day' twice sends one request", async () => {
    const send = vi.fn(async () => ({ success: true as const }));
    const { result, rerender } = renderHook(() => usePauseCalls(notify, send));
    await act(() => result.current.choose("eod"));
    profile.current = { doNotDisturbUntil: new Date(2026, 5, 10, 23, 59, 59, 999).toISOString() };
    rerender();
    await act(() => result.current.choose("eod"));
    expect(send).toHaveBeenCalledTimes(1);
    expect([result.current.label, result.current.choice]).toEqual(["Until end of day", "eod"]);
  });

  it("a failed update shows the error and the previous end returns", async () => {
    const send = vi.fn(async () => ({ success: false as const, error: "Failed to update profile" }));
    const { result } = renderHook(() => usePauseCalls(notify, send));
    await act(() => result.current.choose("5h"));
    expect(notify.error).toHaveBeenCalledWith("Failed to update profile");
    expect([result.current.label, result.current.choice]).toEqual(["Off", "off"]);
  });

  it("turning it off says so", async () => {
    profile.current = { doNotDisturbUntil: new Date(2026, 5, 10, 23, 45).toISOString() };
    const send = vi.fn(async () => ({ success: true as const }));
    const { result } = renderHook(() => usePauseCalls(notify, send));
    expect(result.current.choice).toBeNull();
    await act(() => result.current.choose("off"));
    expect(send).toHaveBeenCalledWith({ do_not_disturb_until: null });
    expect(notify.success).toHaveBeenCalledWith("Do not disturb turned off");
  });

  it("the label turns to Off on its own once the pause has ended", () => {
    profile.current = { doNotDisturbUntil: new Date(2026, 5, 10, 23, 40).toISOString() };
    const { result } = renderHook(() => usePauseCalls(notify, vi.fn()));
    expect(result.current.label).not.toBe("Off");
    act(() => vi.advanceTimersByTime(10 * 60_000 + 249));
    expect(result.current.label).not.toBe("Off");
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.label).toBe("Off");
  });
});
