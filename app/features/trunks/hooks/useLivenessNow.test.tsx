import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { deskPhoneState } from "../model/deskPhoneState";
import { useLivenessNow } from "./useDeskPhones";

const START = Date.UTC(2026, 0, 1, 12);
const at = (ms: number) => new Date(START + ms).toISOString();

describe("desk phone liveness", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(START);
  });
  afterEach(() => vi.useRealTimers());

  it("turns each phone offline at its expiry, waking only then, and stops", () => {
    const phones = [
      { enabled: true, registrationExpiresAt: at(7000) },
      { enabled: true, registrationExpiresAt: at(60_000) },
    ];
    const renders: number[] = [];
    const { result } = renderHook(() => {
      const now = useLivenessNow(phones);
      renders.push(now - START);
      return now;
    });
    expect(deskPhoneState(phones[0]!, result.current)).toBe("online");
    act(() => void vi.advanceTimersByTime(6999));
    expect(deskPhoneState(phones[0]!, result.current)).toBe("online");
    act(() => void vi.advanceTimersByTime(1));
    expect(deskPhoneState(phones[0]!, result.current)).toBe("offline");
    expect(deskPhoneState(phones[1]!, result.current)).toBe("online");
    act(() => void vi.advanceTimersByTime(53_000));
    expect(deskPhoneState(phones[1]!, result.current)).toBe("offline");
    expect([...new Set(renders)]).toEqual([0, 7000, 60_000]);
    // Nothing left to expire: no timer keeps running.
    expect(vi.getTimerCount()).toBe(0);
  });

  it("runs no timer when no expiry lies ahead", () => {
    renderHook(() => useLivenessNow([{ registrationExpiresAt: at(-1000) }, { registrationExpiresAt: null }]));
    expect(vi.getTimerCount()).toBe(0);
  });
});
