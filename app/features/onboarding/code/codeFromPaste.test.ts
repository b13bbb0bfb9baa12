import { describe, expect, it } from "vitest";
import { codeFromPaste } from "./codeFromPaste";

describe("a pasted code", () => {
  it.each([
    ["12-34-56", "123456"],
    ["12345", "12345"],
    ["a1b2c3d4e5f6g7", "123456"],
    [" 654 321 ", "654321"],
    ["no digits", ""],
  ])("%j fills the boxes with %j", (pasted, code) => {
    expect(codeFromPaste(pasted)).toBe(code);
  });
});
