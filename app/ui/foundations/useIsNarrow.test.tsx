import { act, renderHook } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { narrowQuery, useIsNarrow } from "./useIsNarrow";

afterEach(() => vi.unstubAllGlobals());

describe("useIsNarrow", () => {
  it("follows the 639 px media query", () => {
    let matches = true;
    const listeners = new Set<() => void>();
    const matchMedia = vi.fn((query: string) => ({
      get matches() {
        return query === narrowQuery && matches;
      },
      addEventListener: (_: string, l: () => void) => listeners.add(l),
      removeEventListener: (_: string, l: () => void) => listeners.delete(l),
    }));
    vi.stubGlobal("matchMedia", matchMedia);
    const { result } = renderHook(() => useIsNarrow());
    expect(result.current).toBe(true);
    matches = false;
    act(() => listeners.forEach((l) => l()));
    expect(result.current).toBe(false);
    expect(matchMedia).toHaveBeenCalledWith("(max-width: 639px)");
  });
});
