import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deskPhoneState } from "../model/deskPhoneState";
import { LIVENESS_TICK_MS, useLivenessNow } from "./useDeskPhones";

const START = Date.UTC(2026, 0, 1, 12);
const at = (ms: number) => new Date(START + ms).toISOString();

describe("desk phone liveness", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(START);
  });
  afterEach(() => vi.useRealTimers());

  it("turns a phone offline within one tick of its expiry, then stops ticking", () => {
    const phones = [{ enabled: true, registrationExpiresAt: at(7000) }];
    const { result } = renderHook(() => useLivenessNow(phones));
    expect(deskPhoneState(phones[0]!, result.current)).toBe("online");
    act(() => void vi.advanceTimersByTime(LIVENESS_TICK_MS));
    expect(deskPhoneState(phones[0]!, result.current)).toBe("online");
    act(() => void vi.advanceTimersByTime(LIVENESS_TICK_MS));
    expect(deskPhoneState(phones[0]!, result.current)).toBe("offline");
    expect(result.current - START).toBeLessThanOrEqual(7000 + LIVENESS_TICK_MS);
    // Nothing left to expire: no timer keeps running.
    expect(vi.getTimerCount()).toBe(0);
  });

  it("runs no timer when no expiry lies ahead", () => {
    renderHook(() => useLivenessNow([{ registrationExpiresAt: at(-1000) }, { registrationExpiresAt: null }]));
    expect(vi.getTimerCount()).toBe(0);
  });
});
