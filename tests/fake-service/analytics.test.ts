// @vitest-environment node
import { describe, expect, it } from "vitest";
import { createAnalyticsArea } from "./analytics.mjs";
import { loadFixtures } from "./fixtures.mjs";

const START = Date.UTC(2026, 11, 16, 12, 0, 0);
const DAY = 86_400_000;

describe("the stand-in's analytics history", () => {
  const seeds = createAnalyticsArea({ fixtures: loadFixtures(), now: () => new Date(START), startedAt: START }).seeds();
  const calls = seeds.filter((c) => c.entity === "call_log").map((c) => c.payload);
  const texts = seeds.filter((c) => c.entity === "sms_message").map((c) => c.payload);
  const fixtures = loadFixtures();
  const numbers = new Set([...fixtures.phoneNumbers.map((n: any) => (typeof n === "string" ? "pn_demo" : n.id)), ...fixtures.callFlow.numbers.map((n: any) => n.id)]);

  it("spreads calls over 14 months on three lines, one the team no longer has, none from today", () => {
    const today = new Date(START);
    today.setHours(0, 0, 0, 0);
    expect(calls.every((c) => Date.parse(c.created_at) < today.getTime())).toBe(true);
    const ages = calls.map((c) => (START - Date.parse(c.created_at)) / DAY);
    expect(Math.max(...ages)).toBeGreaterThan(395);
    expect(Math.max(...ages)).toBeLessThan(430);
    const lines = new Set(calls.map((c) => c.phone_number_id).filter(Boolean));
    expect([...lines].sort()).toEqual(["pn_old_menu", "pn_removed", "pn_support"]);
    expect([...lines].filter((l) => !numbers.has(l))).toEqual(["pn_removed"]);
    expect(calls.some((c) => c.phone_number_id === "pn_demo")).toBe(false);
  });

  it("covers every kind, outcome, handler and length band", () => {
    expect(new Set(calls.map((c) => c.kind))).toEqual(new Set(["pstn", "whatsapp", "internal"]));
    expect(calls.some((c) => c.is_voicemail)).toBe(true);
    expect(calls.some((c) => c.outcome === "answered_by_ai")).toBe(true);
    expect(calls.some((c) => c.outcome === "abandoned_menu")).toBe(true);
    expect(new Set(calls.map((c) => c.user?.id).filter(Boolean))).toEqual(new Set(["usr_demo", "usr_sam", "usr_former"]));
    const answered = calls.filter((c) => !c.missed && c.duration > 0);
    const band = (s: number) => (s < 60 ? 0 : s < 300 ? 1 : s < 900 ? 2 : 3);
    expect(new Set(answered.map((c) => band(c.duration)))).toEqual(new Set([0, 1, 2, 3]));
  });

  it("holds a caller rung back an hour after being missed and one never rung back", () => {
    const of = (n: string) => calls.filter((c) => c.from_number.normal === n || c.to_number.normal === n).map((c) => [c.direction, new Date(c.created_at).getHours(), c.missed]);
    expect(of("+15550309001")).toEqual([
      ["inbound", 10, true],
      ["outbound", 11, false],
    ]);
    expect(of("+15550309002")).toEqual([["inbound", 10, true]]);
  });

  it("adds texts of each direction and sender", () => {
    expect(new Set(texts.map((t) => `${t.direction}:${t.sender}`))).toEqual(new Set(["inbound:contact", "outbound:user", "outbound:ai"]));
    expect(new Set(texts.map((t) => t.user_id).filter(Boolean))).toEqual(new Set(["usr_demo", "usr_sam"]));
  });
});
