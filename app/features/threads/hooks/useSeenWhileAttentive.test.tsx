import { renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { useSeenWhileAttentive } from "./useSeenWhileAttentive";

function page(visible: boolean, focused: boolean) {
  vi.spyOn(document, "visibilityState", "get").mockReturnValue(visible ? "visible" : "hidden");
  vi.spyOn(document, "hasFocus").mockReturnValue(focused);
}

describe("seen while attentive", () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    [true, true, 1],
    [false, true, 0],
    [true, false, 0],
  ])("visible %s, focused %s marks %s time(s) on opening", (visible, focused, times) => {
    page(visible, focused);
    const markSeen = vi.fn();
    renderHook(() => useSeenWhileAttentive(markSeen, true, 3));
    expect(markSeen).toHaveBeenCalledTimes(times);
  });

  it("marks when the page comes back into focus, and again as entries arrive", () => {
    page(true, false);
    const markSeen = vi.fn();
    const view = renderHook(({ count }) => useSeenWhileAttentive(markSeen, true, count), { initialProps: { count: 3 } });
    expect(markSeen).not.toHaveBeenCalled();
    page(true, true);
    window.dispatchEvent(new Event("focus"));
    expect(markSeen).toHaveBeenCalledTimes(1);
    view.rerender({ count: 4 });
    expect(markSeen).toHaveBeenCalledTimes(2);
    view.unmount();
    window.dispatchEvent(new Event("focus"));
    expect(markSeen).toHaveBeenCalledTimes(2);
  });
});
