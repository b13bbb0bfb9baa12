import { describe, expect, it } from "vitest";
import { whatsappTypeLabel } from "./messageTypes";

describe("WhatsApp message kinds", () => {
  it.each([
    ["image", "A photo"],
    ["audio", "A voice note"],
    ["contacts", "A contact card"],
    ["interactive", "A message"],
    ["unsupported", "A message we cannot show yet"],
    ["poll", null],
    ["", null],
  ])("%j is labelled %j", (type, label) => {
    expect(whatsappTypeLabel(type)).toBe(label);
  });
});
