import { describe, expect, it } from "vitest";
import { errorText, toAnyValue, toAttributes } from "./attributes";

describe("toAnyValue", () => {
  it.each([
    ["text", "hi", { stringValue: "hi" }],
    ["bool", false, { boolValue: false }],
    ["integer as decimal text", 42, { intValue: "42" }],
    ["negative integer", -7, { intValue: "-7" }],
    ["large integer without exponent", 1e21, { intValue: "1000000000000000000000" }],
    ["fraction", 1.5, { doubleValue: 1.5 }],
    ["not finite", Number.POSITIVE_INFINITY, { stringValue: "null" }],
    ["object as JSON", { a: [1, "b"] }, { stringValue: '{"a":[1,"b"]}' }],
    ["null as JSON", null, { stringValue: "null" }],
    ["bigint by type tag", 10n, { stringValue: "[object BigInt]" }],
  ])("%s", (_name, value, expected) => {
    expect(toAnyValue(value)).toEqual(expected);
  });

  it("writes an error with its stack", () => {
    const error = new TypeError("bad input");
    error.stack = "at f (a.js:1:1)";
    expect(toAnyValue(error)).toEqual({ stringValue: "TypeError: bad input\nat f (a.js:1:1)" });
  });

  it("writes the stack alone when it already starts with the error line", () => {
    const error = new Error("boom");
    expect(errorText(error)).toBe(error.stack);
    expect(errorText(error).startsWith("Error: boom\n")).toBe(true);
  });

  it("writes errors inside objects the same way", () => {
    const error = new Error("inner");
    error.stack = "Error: inner\n  at g";
    expect(toAnyValue({ cause: error })).toEqual({ stringValue: JSON.stringify({ cause: "Error: inner\n  at g" }) });
  });

  it("falls back to the type tag for cyclic objects", () => {
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(toAnyValue(cyclic)).toEqual({ stringValue: "[object Object]" });
  });
});

describe("toAttributes", () => {
  it("leaves out undefined values", () => {
    expect(toAttributes({ a: 1, b: undefined, c: "x" })).toEqual([
      { key: "a", value: { intValue: "1" } },
      { key: "c", value: { stringValue: "x" } },
    ]);
  });
});
