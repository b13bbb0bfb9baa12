import { describe, expect, it } from "vitest";
import { formatShortcut, matchesShortcut, parseShortcut } from "./shortcut";

const key = (k: string, mods: Partial<Record<"ctrlKey" | "metaKey" | "shiftKey" | "altKey", boolean>> = {}) => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  shiftKey: false,
  altKey: false,
  ...mods,
});

describe("parseShortcut", () => {
  it.each([
    ["mod+k", { key: "k", mod: true, shift: false, alt: false }],
    [" Ctrl + Shift + S ", { key: "s", mod: true, shift: true, alt: false }],
    ["cmd+option+p", { key: "p", mod: true, shift: false, alt: true }],
    ["alt+enter", { key: "enter", mod: false, shift: false, alt: true }],
    ["mod+,", { key: ",", mod: true, shift: false, alt: false }],
    ["esc", { key: "esc", mod: false, shift: false, alt: false }],
  ])("%s", (text, parsed) => expect(parseShortcut(text)).toEqual(parsed));
});

describe("matchesShortcut", () => {
  const modK = parseShortcut("mod+k");
  it.each([
    ["Ctrl+K on Windows", key("k", { ctrlKey: true }), false, true],
    ["Ctrl+K upper-case key on Windows", key("K", { ctrlKey: true }), false, true],
    ["Cmd+K on a Mac", key("k", { metaKey: true }), true, true],
    ["Ctrl+K on a Mac", key("k", { ctrlKey: true }), true, false],
    ["Meta+K on Windows", key("k", { metaKey: true }), false, false],
    ["Ctrl+Shift+K on Windows", key("k", { ctrlKey: true, shiftKey: true }), false, false],
    ["Ctrl+Alt+K on Windows", key("k", { ctrlKey: true, altKey: true }), false, false],
    ["Ctrl+Meta+K on Windows", key("k", { ctrlKey: true, metaKey: true }), false, false],
    ["Cmd+Ctrl+K on a Mac", key("k", { ctrlKey: true, metaKey: true }), true, false],
    ["plain K", key("k"), false, false],
    ["Ctrl+J", key("j", { ctrlKey: true }), false, false],
  ])("%s", (_label, event, mac, expected) => expect(matchesShortcut(event, modK, mac)).toBe(expected));

  it("matches shift and alt exactly", () => {
    const s = parseShortcut("mod+shift+s");
    expect(matchesShortcut(key("S", { metaKey: true, shiftKey: true }), s, true)).toBe(true);
    expect(matchesShortcut(key("s", { metaKey: true }), s, true)).toBe(false);
  });
});

describe("formatShortcut", () => {
  it.each([
    ["mod+shift+k", true, "⌘⇧K"],
    ["mod+shift+k", false, "Ctrl+Shift+K"],
    ["shift+alt+mod+p", false, "Ctrl+Alt+Shift+P"],
    ["option+mod+p", true, "⌘⌥P"],
    ["mod+enter", false, "Ctrl+Enter"],
    ["escape", true, "Esc"],
    ["esc", false, "Esc"],
    ["mod+space", true, "⌘Space"],
    ["shift+tab", false, "Shift+Tab"],
    ["mod+backspace", false, "Ctrl+Backspace"],
    ["delete", false, "Delete"],
    ["mod+,", true, "⌘,"],
  ])("%s on mac=%s", (text, mac, expected) => expect(formatShortcut(text, mac)).toBe(expected));
});
