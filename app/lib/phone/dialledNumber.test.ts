import { describe, expect, it } from "vitest";
import { dialledE164 } from "./dialledNumber";

describe("what a typed number dials", () => {
  it.each<[string, string | null, string | null]>([
    ["+442079460123", null, "+442079460123"],
    ["02079460123", "+442079460999", "+442079460123"],
    ["2079460123", "+15550100100", "+12079460123"],
    ["0123", "+15550100100", null],
    // An international number in a range the tables do not list dials as written, when its length is possible.
    ["+15550100203", "+15550100100", "+15550100203"],
    // Written as a contact's number is stored and shown.
    ["+1 555 010 0202", "+15550100100", "+15550100202"],
    ["+1 (555) 010-0202", null, "+15550100202"],
    // One digit short of a London number: the tables know more is to come.
    ["+44207946099", "+15550100100", null],
    ["+44 20 7946 099", null, null],
    ["+4420794609", null, null],
    ["+1555", null, null],
    ["+1555010020", null, null],
    ["555", "+15550100100", null],
    ["*72#", "+15550100100", null],
    ["+", null, null],
  ])("%s from line %s → %s", (text, line, e164) => expect(dialledE164(text, line)).toBe(e164));

  it("the digit that completes a short number makes it dial", () => {
    expect(dialledE164("+44207946099", null)).toBeNull();
    expect(dialledE164("+442079460990", null)).toBe("+442079460990");
  });
});
