import { act, renderHook } from "@testing-library/react";
import { describe, expect, it, vi } from "vitest";
import { joinNumber, splitNumber, usePhoneParts } from "./usePhoneParts";

describe("phone parts", () => {
  it.each([
    ["+447400123456", "US", { iso: "GB", national: "07400 123456" }],
    ["+12015550123", "GB", { iso: "US", national: "(201) 555-0123" }],
    [null, "DE", { iso: "DE", national: "" }],
    ["junk", "US", { iso: "US", national: "" }],
  ])("split %j (default %s)", (e164, fallback, parts) => expect(splitNumber(e164, fallback)).toEqual(parts));

  it.each([
    ["GB", "07400 123456", "+447400123456"],
    ["US", "201-555-0123", "+12015550123"],
    ["US", "  ", null],
    ["GB", "", null],
    ["US", "12", "+112"],
  ])("join %s %j", (iso, national, e164) => expect(joinNumber(iso, national)).toBe(e164));

  it("answers every change with the combined number", () => {
    const onChange = vi.fn();
    const { result } = renderHook(() => usePhoneParts("+12015550123", onChange));
    expect(result.current.iso).toBe("US");
    act(() => result.current.setIso("GB"));
    expect(onChange).toHaveBeenLastCalledWith("+442015550123");
    act(() => result.current.setNational("07400123456"));
    expect(onChange).toHaveBeenLastCalledWith("+447400123456");
    act(() => result.current.setNational(""));
    expect(onChange).toHaveBeenLastCalledWith(null);
  });
});
