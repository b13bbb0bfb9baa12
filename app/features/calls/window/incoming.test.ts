import { describe, expect, it } from "vitest";
import type { InboundRing } from "../engine/types";
import { callerTitle, compactLine, describeIncoming, fullReasonText, type OwnLineRow } from "./incoming";

const ring = (fields: Partial<InboundRing> = {}): InboundRing => ({
  ringId: "r1",
  callerName: "Ada Caller",
  callerNumber: "+15550001111",
  nodeUrl: "http://node",
  issuedAt: null,
  queue: null,
  context: null,
  legSetup: "after_answer",
  ...fields,
});

const lines: OwnLineRow[] = [
  { id: "pn_demo", name: "Main line", emoji: "📞", e164: "+15550100100" },
  { id: "pn_support", name: "Support desk", emoji: "", e164: "+15550100110" },
];

const ctx = (reason: unknown, extra: Record<string, unknown> = {}) => ({
  context: { reason, caller: { name: "Grace Holloway", number: "+15550002222" }, line: { id: "pn_demo", name: "Main", number: "+15550100100" }, ...extra },
});

describe("the incoming screen's texts", () => {
  it.each<[string, Partial<InboundRing>, OwnLineRow[], string, string]>([
    ["a plain ring", {}, lines, "Incoming call", "Incoming call"],
    ["a plain ring through a queue", { queue: { emoji: "🎧", name: "Support" } }, lines, "Incoming call", "🎧 Support"],
    ["a handover by the AI receptionist, several lines", ctx({ kind: "transfer", by: { kind: "ai_receptionist", name: "Receptionist" } }), lines, "Handed over by your AI receptionist", "AI receptionist · 📞 Main line"],
    ["the same with one line", ctx({ kind: "transfer", by: { kind: "ai_receptionist", name: "" } }), lines.slice(0, 1), "Handed over by your AI receptionist", "AI receptionist"],
    ["a transfer by a teammate", ctx({ kind: "transfer", by: { kind: "user", name: "Linus Teammate" } }), [], "Transferred by Linus Teammate", "Transferred by Linus"],
    ["a transfer by an unnamed teammate", ctx({ kind: "transfer", by: { kind: "user", name: " " } }), [], "Transferred by a teammate", "Transferred by a teammate"],
    ["a teammate call", ctx({ kind: "teammate_call" }), [], "Teammate call", "Teammate call"],
    ["an invitation", ctx({ kind: "conference_invite", joined: 3 }), [], "Asks you to join · 3 on the call", "Join a call · 3 on it"],
    ["a queue from the context", ctx({ kind: "inbound" }, { queue: { emoji: "🛟", name: "Help" } }), [], "Incoming call", "🛟 Help"],
    ["an unknown reason", ctx({ kind: "mystery" }), [], "Incoming call", "Incoming call"],
  ])("%s", (_name, fields, own, full, compact) => {
    const description = describeIncoming(ring(fields), own);
    expect(fullReasonText(description.reason)).toBe(full);
    expect(compactLine(description)).toBe(compact);
  });

  it.each<[string, unknown, string | null]>([
    ["an own line with emoji", { id: "pn_demo", name: "x" }, "📞 Main line"],
    ["an own line without emoji", { id: "pn_support" }, "Support desk"],
    ["an unknown line's name", { id: "pn_other", name: "Their line" }, "Their line"],
    ["an unknown line's number", { id: "pn_other", name: "", number: "+442071234567" }, "+44 20 7123 4567"],
    ["nothing", null, null],
  ])("the line: %s", (_name, line, shown) => {
    expect(describeIncoming(ring({ context: { reason: { kind: "inbound" }, line } }), lines).line).toBe(shown);
  });

  it("without a context takes the ring's caller and no line", () => {
    const description = describeIncoming(ring({ callerName: "", callerNumber: "" }), lines);
    expect(description.caller).toEqual({ name: "", number: "" });
    expect(description.line).toBeNull();
    expect(callerTitle(description.caller)).toBe("Teammate");
  });

  it.each([
    [{ name: "  Ada  ", number: "+15550001111" }, "Ada"],
    [{ name: "", number: "+442071234567" }, "+44 20 7123 4567"],
  ])("names the caller %j as %s", (caller, title) => {
    expect(callerTitle(caller)).toBe(title);
  });
});
