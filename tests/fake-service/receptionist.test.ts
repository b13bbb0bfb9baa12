// @vitest-environment node
import { describe, expect, it } from "vitest";
import { startAreas } from "./areas.mjs";
import { loadFixtures } from "./fixtures.mjs";

const START = Date.UTC(2026, 11, 16, 12, 0, 0);
const errors = { 400: "Invalid request body (empty prompt or unknown voice_id)", 403: "Forbidden - creating needs Admin; editing needs Edit the AI receptionist", 404: "Phone number not found" };
const route = { errors };

function setUp() {
  const pushed: any[] = [];
  const fixtures = loadFixtures();
  const areas = startAreas({ fixtures, push: (m: any) => pushed.push(m), startedAt: START, at: (ms: number) => new Date(START + ms).toISOString(), now: () => new Date(START), url: () => "http://127.0.0.1:4100" });
  const h = areas.handlers as Record<string, (ctx: any) => [number, any]>;
  const read = (id: string) => h.getAiReceptionist!({ route, params: { phone_number_id: id } });
  const save = (id: string, body: unknown) => h.upsertAiReceptionist!({ route, params: { phone_number_id: id }, body });
  return { areas, h, read, save, pushed, fixtures };
}

const draft = { prompt: "<p>Be kind</p>", first_message: "Hi", first_message_no_answer: null, first_message_out_of_hours: null, voice_id: "voice_ava" };

describe("receptionist area", () => {
  it("seeds the Main line on a custom voice, the Support desk, no receptionist on pn_bare, and two custom voices", () => {
    const { read, areas } = setUp();
    expect(read("pn_demo")[1].data).toMatchObject({ receptionist: { voice_id: "cv_front", is_custom_voice_enabled: true }, custom_voice_supported: true, speaking_speed_supported: true });
    expect(read("pn_support")[1].data.receptionist).toMatchObject({ voice_id: "voice_theo" });
    expect(read("pn_bare")[1].data).toMatchObject({ receptionist: null });
    expect(read("pn_old_menu")[1].data).toMatchObject({ speaking_speed_supported: false, first_message_override_supported: false });
    const voices = read("pn_demo")[1].data.voices;
    expect(voices.filter((v: any) => v.custom).map((v: any) => [v.id, v.creator])).toEqual([["cv_front", "Sam Teammate"], ["cv_night", "Demo User"]]);
    expect(voices.find((v: any) => v.id === "voice_ava").preview_url).toBe("http://127.0.0.1:4100/__receptionist/preview?voice=voice_ava");
    const seeded = areas.seeds();
    expect(seeded.filter((c: any) => c.entity === "custom_voice").map((c: any) => c.payload)).toEqual([
      expect.objectContaining({ id: "cv_front", name: "Front desk — warm", creator_id: "usr_sam" }),
      expect.objectContaining({ id: "cv_night", creator_id: "usr_demo" }),
    ]);
  });

  it.each([
    ["an empty paragraph", { ...draft, prompt: "<p></p>" }, 400],
    ["a non-breaking space", { ...draft, prompt: "<p>&nbsp;</p>" }, 400],
    ["an unknown voice", { ...draft, voice_id: "voice_gone" }, 400],
    ["an unknown speed", { ...draft, speaking_speed: "warp" }, 400],
    ["no body", null, 400],
  ])("refuses a save with %s", (_, body, status) => {
    const { save } = setUp();
    expect(save("pn_bare", body)[0]).toBe(status);
  });

  it("creates on a number without one, answers the read's shape, and keeps the speed only when sent", () => {
    const { save, read } = setUp();
    const [status, reply] = save("pn_bare", draft);
    expect(status).toBe(200);
    expect(reply.data.receptionist).toMatchObject({ phone_number_id: "pn_bare", voice_id: "voice_ava", speaking_speed: null });
    expect(save("pn_bare", { ...draft, speaking_speed: "faster" })[1].data.receptionist.speaking_speed).toBe("faster");
    expect(read("pn_bare")[1].data.receptionist.id).toBe(reply.data.receptionist.id);
    expect(save("pn_nowhere", draft)[0]).toBe(404);
  });

  it("refuses a member", () => {
    const { save, fixtures } = setUp();
    Object.assign(fixtures.account.user, { is_admin: false, is_owner: false });
    expect(save("pn_demo", draft)).toEqual([403, expect.objectContaining({ message: errors[403] })]);
  });

  it("custom voices: create, rename and delete push frames; a teammate's delete goes out live and the receptionist keeps naming it", () => {
    const { h, read, pushed, areas } = setUp();
    const croute = { errors: { 400: "Invalid request (blank name or empty sample)", 404: "Voice not found" } };
    expect(h.createCustomVoice!({ route: croute, body: { name: " ", sample_audio: "AAAA", sample_filename: "a.wav" } })[0]).toBe(400);
    expect(h.createCustomVoice!({ route: croute, body: { name: "Warm", sample_audio: "", sample_filename: "a.wav" } })[0]).toBe(400);
    const [, made] = h.createCustomVoice!({ route: croute, body: { name: " Warm ", sample_audio: Buffer.from("RIFFxxxxWAVE").toString("base64"), sample_filename: "warm.m4a" } });
    const id = made.data.id;
    expect(h.getCustomVoiceSample!({ route: croute, params: { voice_id: id } })[1].data).toEqual({ sample_audio: Buffer.from("RIFFxxxxWAVE").toString("base64"), sample_filename: "warm.m4a" });
    h.renameCustomVoice!({ route: croute, params: { voice_id: id }, body: { name: "Warmer" } });
    h.deleteCustomVoice!({ route: croute, params: { voice_id: id } });
    areas.control["POST receptionist/delete-voice"]!({ id: "cv_front" });
    const changes = pushed.flatMap((m) => m.changes.map((c: any) => [c.change_type, c.entity_id, c.payload.name ?? null]));
    expect(changes).toEqual([["upsert", id, "Warm"], ["upsert", id, "Warmer"], ["delete", id, null], ["delete", "cv_front", null]]);
    expect(read("pn_demo")[1].data.receptionist.voice_id).toBe("cv_front");
    expect(read("pn_demo")[1].data.voices.map((v: any) => v.id)).not.toContain("cv_front");
    areas.reset();
    expect(read("pn_demo")[1].data.voices.map((v: any) => v.id)).toContain("cv_front");
  });

  it("keeps one after-hours action for the number and its business hours", () => {
    const { h, fixtures } = setUp();
    const nroute = { errors: { 404: "Phone number not found" } };
    const hours = () => h.getPhoneNumberBusinessHours!({ route: nroute, params: { phone_number_id: "pn_demo" } })[1].data.out_of_hours_action;
    expect(fixtures.account.phoneNumber.out_of_hours_action).toEqual(hours());
    h.updatePhoneNumber!({ route: nroute, params: { phone_number_id: "pn_demo" }, body: { out_of_hours_action: { type: "ai_receptionist" } } });
    expect(hours()).toEqual({ type: "ai_receptionist" });
  });
});
