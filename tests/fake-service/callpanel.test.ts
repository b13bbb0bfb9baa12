import { describe, expect, it } from "vitest";
import { createCallPanelArea } from "./callpanel.mjs";
import { createCallWindowArea } from "./callwin.mjs";
import { loadFixtures } from "./fixtures.mjs";
import { initialChanges } from "./history-sync.mjs";

const START = Date.parse("2026-03-02T12:00:00Z");

function world() {
  const fixtures: any = loadFixtures();
  const pushed: any[] = [];
  const deps = { fixtures, push: (m: any) => pushed.push(m), at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(START), url: () => "http://127.0.0.1:9" };
  // The call window's area is built first, as in the stand-in's list.
  const callwin = createCallWindowArea(deps);
  const panel = createCallPanelArea(deps);
  return { fixtures, pushed, callwin, panel };
}

describe("the call panel's stand-in area", () => {
  it("adds its calls to the first sync once, with recording, transcript speakers, participants and who handled them", () => {
    const { fixtures } = world();
    createCallPanelArea({ fixtures, push: () => {}, at: (ms: number) => new Date(START + ms).toISOString() });
    const calls: any[] = initialChanges(fixtures).filter((c: any) => c.entity === "call_log" && c.entity_id.startsWith("call_panel_"));
    expect(calls.map((c: any) => c.entity_id).sort()).toEqual(["call_panel_ai", "call_panel_missed", "call_panel_out", "call_panel_team"]);
    const team = calls.find((c: any) => c.entity_id === "call_panel_team").payload;
    expect(team.recording_url).toBe("http://127.0.0.1:9/__callpanel/recording.wav");
    expect(new Set(team.transcript.segments.map((s: any) => s.speaker_id)).size).toBe(3);
    expect(team.participants.map((p: any) => p.participant_type)).toEqual(["phone_number", "user", "user", "sip_device"]);
    expect(team.user.id).toBe("usr_sam");
    const ai = calls.find((c: any) => c.entity_id === "call_panel_ai").payload;
    expect(ai.participants).toEqual([expect.objectContaining({ participant_type: "ai_receptionist" })]);
    expect(calls.find((c: any) => c.entity_id === "call_panel_out").payload).toMatchObject({ direction: "outbound", user: { id: "usr_demo" } });
  });

  it("seeds its notes (one with hostile HTML) and the comments of a call", () => {
    const { panel } = world();
    const seeds = panel.seeds();
    const notes = seeds.filter((c: any) => c.entity === "call_note");
    expect(notes.map((n: any) => n.payload.call_log_id).sort()).toEqual(["call_panel_ai", "call_panel_team"]);
    expect(notes.find((n: any) => n.payload.call_log_id === "call_panel_team").payload.body).toMatch(/<script>.*onerror=.*javascript:/s);
    expect(notes.every((n: any) => typeof n.payload.updated_at === "string")).toBe(true);
    expect(seeds.filter((c: any) => c.entity === "comment").map((c: any) => c.payload)).toEqual([
      expect.objectContaining({ parent_type: "call_log", parent_id: "call_panel_team" }),
      expect.objectContaining({ parent_type: "call_log", parent_id: "call_panel_team" }),
    ]);
  });

  it("pushes saved, deleted and a teammate's notes live, and a reset brings the seeded notes back", () => {
    const { callwin, panel, pushed } = world();
    const route = { errors: {} };
    callwin.handlers.saveCallNote!({ body: { body: "<p>new</p>" }, params: { call_log_id: "call_panel_out" }, route });
    callwin.handlers.deleteCallNote!({ params: { call_log_id: "call_panel_team" }, route });
    const [status] = panel.control["POST callpanel/note"]!({ call_log_id: "call_panel_ai", body: "<p>from Sam</p>" });
    expect(status).toBe(200);
    const changes = pushed.flatMap((m) => m.changes);
    expect(changes).toEqual([
      expect.objectContaining({ entity: "call_note", change_type: "upsert", payload: expect.objectContaining({ call_log_id: "call_panel_out", body: "<p>new</p>" }) }),
      { entity: "call_note", change_type: "delete", entity_id: "cn_panel_team" },
      expect.objectContaining({ entity: "call_note", change_type: "upsert", payload: expect.objectContaining({ call_log_id: "call_panel_ai", body: "<p>from Sam</p>", editors: ["usr_demo", "usr_sam"] }) }),
    ]);
    expect(panel.control["POST callpanel/note"]!({ body: "x" })[0]).toBe(400);

    callwin.reset!();
    panel.reset();
    const notes = panel.seeds().filter((c: any) => c.entity === "call_note").map((c: any) => c.payload);
    expect(notes.map((n: any) => n.id).sort()).toEqual(["cn_panel_ai", "cn_panel_team"]);
    expect(notes.every((n: any) => typeof n.updated_at === "string")).toBe(true);
  });
});
