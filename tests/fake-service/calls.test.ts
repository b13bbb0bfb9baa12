import { describe, expect, it } from "vitest";
import { callLogFromRecord } from "../../app/lib/sync/callLogRecord";
import { classifyCall, CALL_STATUSES } from "../../app/lib/calls";
import { loadFixtures } from "./fixtures.mjs";
import { createCallHistoryArea } from "./calls.mjs";
import { serviceClock } from "./areas.mjs";

function area() {
  const pushed: any[] = [];
  const built = createCallHistoryArea({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), now: () => new Date("2026-03-10T12:30:00Z"), url: () => "http://127.0.0.1:9", ...serviceClock(Date.parse("2026-03-10T12:00:00Z")) });
  return { built, changes: () => pushed.flatMap((m) => m.changes) };
}

describe("call history area", () => {
  it("seeds calls of every status, WhatsApp calls among them, and texts, before the start", () => {
    const seeds = area().built.seeds();
    const calls = seeds.filter((c: any) => c.entity === "call_log").map((c: any) => c.payload);
    const statuses = new Set(calls.map((c: any) => classifyCall(callLogFromRecord(c) as any).kind));
    expect([...statuses].sort()).toEqual([...CALL_STATUSES].sort());
    expect(calls.some((c: any) => c.outcome === "call_limit" && c.missed)).toBe(true);
    expect(new Set(calls.map((c: any) => c.direction))).toEqual(new Set(["inbound", "outbound"]));
    expect(calls.filter((c: any) => c.kind === "whatsapp").every((c: any) => c.conversation_id === "conv_thread_wa")).toBe(true);
    const answered = calls.find((c: any) => c.id === "call_hist_answered");
    expect(answered.recording_url).toBe("http://127.0.0.1:9/__threads/media/recording.wav");
    expect(answered.transcript.segments).toHaveLength(3);
    expect(answered.user.full_name).toBe("Sam Teammate");
    expect(seeds.filter((c: any) => c.entity === "sms_message")).toHaveLength(3);
    expect(seeds.every((c: any) => c.payload.created_at < "2026-03-10T12:00:00.000Z")).toBe(true);
  });

  it("changes or adds a call and pushes it; a new call without a contact is refused", () => {
    const { built, changes } = area();
    const change = built.control["POST call-log"]!;
    expect(change({ id: "call_hist_missed", summary: "Called back" })[0]).toBe(200);
    expect(change({ id: "call_new", with: "grace", duration: 12 })[0]).toBe(200);
    expect(change({ id: "call_other" })[0]).toBe(404);
    expect(changes().map((c: any) => [c.entity_id, c.payload.summary ?? null, c.payload.created_at])).toEqual([
      ["call_hist_missed", "Called back", expect.any(String)],
      ["call_new", null, "2026-03-10T12:30:00.000Z"],
    ]);
    expect(built.control["POST call-log-batch"]!({ count: 3, with: "omar" })[1]).toEqual({ ok: true, count: 3 });
    expect(changes()).toHaveLength(5);
  });
});
