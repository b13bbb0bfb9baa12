import { describe, expect, it } from "vitest";
import { loadFixtures } from "./fixtures.mjs";
import { createThreadsArea, recordingPeaks, recordingWav } from "./threads.mjs";
import { serviceClock } from "./areas.mjs";

function area() {
  const pushed: any[] = [];
  const built = createThreadsArea({ fixtures: loadFixtures(), push: (m: any) => pushed.push(m), now: () => new Date(), url: () => "http://127.0.0.1:9", ...serviceClock(Date.parse("2026-03-10T12:00:00Z")) });
  return { built, pushed, changes: () => pushed.flatMap((m) => m.changes) };
}

describe("threads area", () => {
  it("seeds the three conversations with ids of its own and times before the start", () => {
    const seeds = area().built.seeds();
    const conversations = seeds.filter((c: any) => /conversation$/.test(c.entity));
    expect(conversations.map((c: any) => [c.entity, c.entity_id, c.payload.kind])).toEqual([
      ["conversation", "conv_ada", "phone"],
      ["team_conversation", "conv_team_sam", "team"],
      ["whatsapp_conversation", "conv_thread_wa", "whatsapp"],
    ]);
    expect(seeds.every((c: any) => c.payload.created_at < "2026-03-10T12:00:00.000Z")).toBe(true);
    const recorded = seeds.find((c: any) => c.entity_id === "call_thread_recorded").payload;
    expect(recorded.recording_url).toBe("http://127.0.0.1:9/__threads/media/recording.wav");
    expect(recorded.recordings[0].peaks).toBe(recordingPeaks());
    const live = seeds.find((c: any) => c.entity_id === "call_thread_live").payload;
    expect([live.call_status, live.ended_at]).toEqual(["answered", null]);
  });

  it("moves a delivery state and pushes the row; unknown rows and entities are refused", () => {
    const { built, changes } = area();
    const move = built.control["POST status"]!;
    expect(move({ entity: "whatsapp_message", id: "wm_thread_sent", status: "read" })[0]).toBe(200);
    expect(changes()).toMatchObject([{ entity: "whatsapp_message", change_type: "upsert", entity_id: "wm_thread_sent", payload: { status: "read" } }]);
    expect(move({ entity: "whatsapp_message", id: "nope", status: "read" })[0]).toBe(404);
    expect(move({ entity: "call_log", id: "x", status: "read" })[0]).toBe(400);
  });

  it("keeps one reaction per user and parent, pushing upserts and the delete", () => {
    const { built, changes } = area();
    const h = built.handlers as any;
    const route = { errors: {} };
    const first = h.addMessageReaction({ body: { emoji: "🔥" }, params: { message_id: "cm_thread_1" }, route });
    const second = h.addMessageReaction({ body: { emoji: "🎉" }, params: { message_id: "cm_thread_1" }, route });
    expect(second[1].data.id).toBe(first[1].data.id);
    expect(second[1].data.emoji).toBe("🎉");
    h.removeMessageReaction({ params: { message_id: "cm_thread_1" }, route });
    expect(changes().map((c: any) => [c.entity, c.change_type, c.payload?.emoji])).toEqual([
      ["chat_reaction", "upsert", "🔥"],
      ["chat_reaction", "upsert", "🎉"],
      ["chat_reaction", "delete", undefined],
    ]);
    expect(h.addMessageReaction({ body: { emoji: "🔥" }, params: { message_id: "missing" }, route })[0]).toBe(404);
  });

  it("generates a playable WAV", () => {
    const wav = recordingWav(1, 8000);
    expect(wav.subarray(0, 4).toString()).toBe("RIFF");
    expect(wav.length).toBe(44 + 8000 * 2);
  });
});
