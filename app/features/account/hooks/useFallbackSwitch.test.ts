import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { useFallbackSwitch, type SwitchResult } from "./useFallbackSwitch";

function setup(storedOn: boolean, result: SwitchResult) {
  const say = { success: vi.fn(), error: vi.fn() };
  const send = vi.fn(async () => result);
  const view = renderHook(({ stored }) => useFallbackSwitch(stored, send, say), { initialProps: { stored: storedOn } });
  return { ...view, say, send };
}

describe("the fallback number's switch", () => {
  it("keeps the choice after a good write until the stored profile catches up, then follows it", async () => {
    const { result, rerender, say, send } = setup(false, { success: true });
    await act(() => result.current.toggle(true));
    expect(send).toHaveBeenCalledWith(true);
    expect(say.success).toHaveBeenCalledWith("Fallback number enabled");
    // The reply's profile has not been read back yet: no flick back to off.
    expect(result.current.enabled).toBe(true);
    rerender({ stored: true });
    expect(result.current.enabled).toBe(true);
    // A later stored change (another device) wins.
    rerender({ stored: false });
    expect(result.current.enabled).toBe(false);
  });

  it.each([
    { stored: false, press: true, shown: false },
    { stored: true, press: false, shown: true },
  ])("a refused write (stored $stored, pressed $press) shows the stored value and the error", async ({ stored, press, shown }) => {
    const { result, say } = setup(stored, { success: false, error: "Failed to update profile" });
    await act(() => result.current.toggle(press));
    expect(result.current.enabled).toBe(shown);
    expect(say.error).toHaveBeenCalledWith("Failed to update profile");
    expect(say.success).not.toHaveBeenCalled();
  });

  it("a press while a write runs sends nothing", async () => {
    const say = { success: vi.fn(), error: vi.fn() };
    let finish: (r: SwitchResult) => void = () => undefined;
    const send = vi.fn(() => new Promise<SwitchResult>((resolve) => (finish = resolve)));
    const { result } = renderHook(() => useFallbackSwitch(false, send, say));
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.toggle(true);
    });
    await act(() => result.current.toggle(false));
    expect(send).toHaveBeenCalledTimes(1);
    await act(async () => {
      finish({ success: true });
      await first;
    });
    expect(result.current.enabled).toBe(true);
  });
});
