import { describe, expect, it } from "vitest";
import { avatarFontSize, avatarHash, avatarInitial, avatarPaletteIndex } from "./avatarRules";

describe("avatarInitial", () => {
  it.each([
    ["Ada Lovell", null, "A"],
    ["  bob  ", null, "B"],
    ["élodie", null, "É"],
    ["Øyvind", "x@y.z", "Ø"],
    ["Дмитрий", null, "Д"],
    ["12345", null, null],
    ["12345", "carol@example.com", "C"],
    ["", "dave@example.com", "D"],
    [null, "42@example.com", null],
    ["", "", null],
    ["(+1) Zed", null, "Z"],
  ])("%j / %j → %j", (name, email, initial) => expect(avatarInitial(name, email)).toBe(initial));
});

describe("avatar colour key", () => {
  it.each([
    ["", 35],
    ["a", 97],
    ["ab", 97 * 31 + 98],
    // Long keys wrap around like a signed 32-bit integer.
    ["Maximilian Oberhauser", -1333272711],
  ])("hash of %j", (key, h) => expect(avatarHash(key)).toBe(h));

  it("takes the trimmed name, else the e-mail, as the key", () => {
    expect(avatarPaletteIndex("  ab ", "z@z")).toBe((97 * 31 + 98) % 8);
    expect(avatarPaletteIndex("", "a")).toBe(97 % 8);
    expect(avatarPaletteIndex(null, null)).toBe(35 % 8);
    expect(avatarPaletteIndex("Maximilian Oberhauser")).toBe(7);
  });

  it.each([
    [28, 12],
    [40, 17],
    [20, 8],
  ])("font size at %i px is %i", (size, font) => expect(avatarFontSize(size)).toBe(font));
});
