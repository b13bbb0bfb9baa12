import { describe, expect, it } from "vitest";
import type { FlagName } from "../../../lib/flags";
import { droppedKind, paletteItems, SMS_OFF_TIP } from "./paletteItems";

const flags = (on: FlagName[]) => (name: FlagName) => on.includes(name);
const shown = (items: ReturnType<typeof paletteItems>) => items.map((i) => (i.disabledReason ? `${i.kind.type}(off)` : i.kind.type));

describe("the palette", () => {
  it.each([
    ["no flags, SMS active", [], "active", ["play", "ring", "forward", "voicemail", "end_call", "phone_menu", "business_hours", "go_to_step", "ai_receptionist", "send_sms"]],
    ["every flag, SMS unsupported", ["enable_call_queues", "enable_extensions", "enable_last_agent_node"], "unsupported", ["play", "ring", "last_agent", "call_queue", "forward", "voicemail", "end_call", "phone_menu", "dial_by_extension", "business_hours", "go_to_step", "ai_receptionist"]],
    ["queues only, SMS supported but off", ["enable_call_queues"], "supported", ["play", "ring", "call_queue", "forward", "voicemail", "end_call", "phone_menu", "business_hours", "go_to_step", "ai_receptionist", "send_sms(off)"]],
  ] as const)("%s", (_n, on, sms, expected) => {
    expect(shown(paletteItems(flags([...on]), sms))).toEqual(expected);
  });

  it("greys Send SMS with the reason", () => {
    expect(paletteItems(flags([]), "supported").find((i) => i.kind.type === "send_sms")?.disabledReason).toBe(SMS_OFF_TIP);
  });

  it.each([
    ["ring", "ring"],
    ["start", null],
    ["", null],
    ["__proto__", null],
    ["constructor", null],
    ["call_queue", null], // hidden without its flag
    ["send_sms", null], // greyed on this number
    ["text/plain", null],
  ])("a drop of %j adds %j", (data, kind) => {
    expect(droppedKind(data, paletteItems(flags([]), "supported"))).toBe(kind);
  });
});
