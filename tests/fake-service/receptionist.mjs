// The stand-in's AI receptionists, one per number at most, and the team's
// custom voices. Reads answer the receptionist with the voices on offer and
// what the number supports; a save answers the same shape. A member (no
// admin rights, see the call window's "callwin/member" control) is refused
// with 403. Custom-voice writes reach the pages as live history-sync frames,
// the way the team's other devices learn of them.
import { randomUUID } from "node:crypto";
import { recordingWav } from "./threads.mjs";

const PREVIEW_PATH = "/__receptionist/preview";
const SPEEDS = new Set(["slower", "a_little_slower", "normal", "a_little_faster", "faster"]);

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const blank = (v) => typeof v !== "string" || v.trim() === "";
const textOrNull = (v) => v === null || v === undefined || typeof v === "string";

/** The prompt's text without tags and with non-breaking spaces read as spaces. */
export const promptText = (html) =>
  String(html)
    .replace(/<[^>]*>/g, "")
    .replace(/&nbsp;|&#160;/g, " ")
    .replace(/\u00a0/g, " ")
    .trim();

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date, url?: () => string }} deps
 */
export function createReceptionistArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const seed = fixtures.receptionist ?? {};
  const library = fixtures.soundLibrary ?? {};
  const stamp = () => now().toISOString();
  let receptionists = [];
  let voices = [];
  /** voice id → {bytes, filename} of the sample it was made from. */
  const samples = new Map();
  let frames = 0;

  function restore() {
    receptionists = (seed.receptionists ?? []).map((r) => ({
      team_id: teamId,
      first_message_no_answer: null,
      first_message_out_of_hours: null,
      speaking_speed: null,
      is_custom_voice_enabled: false,
      created_at: at(-86_400_000),
      updated_at: at(-86_400_000),
      ...copy(r),
    }));
    voices = (seed.customVoices ?? []).map(({ minutes_ago = 0, sample_filename, ...v }) => ({ team_id: teamId, creator_id: null, ...copy(v), created_at: at(-minutes_ago * 60_000), sample_filename: sample_filename ?? "sample.wav" }));
    samples.clear();
  }
  restore();
  // The skills area reads which receptionists exist.
  deps.receptionists = () => receptionists;

  const number = (id) => (fixtures.phoneNumbers ?? []).find((n) => n.id === id) ?? null;
  const receptionistOf = (id) => receptionists.find((r) => r.phone_number_id === id) ?? null;
  const voiceRecord = ({ sample_filename, ...v }) => v;
  const isMember = () => {
    const user = fixtures.account?.user ?? {};
    return user.is_admin === false && user.is_owner !== true;
  };
  const creatorName = (id) => (fixtures.teamUsers ?? []).find((u) => u.user_id === id)?.name ?? null;
  const builtIn = () =>
    (library.voices ?? []).map((v) => ({ ...copy(v), preview_url: (seed.previews ?? []).includes(v.id) ? `${url()}${PREVIEW_PATH}?voice=${encodeURIComponent(v.id)}` : (v.preview_url ?? null) }));
  const customVoiceSupported = (id) => (seed.customVoiceNumbers ?? []).includes(id);
  const knownVoice = (id) => builtIn().some((v) => v.id === id) || voices.some((v) => v.id === id);
  const announce = (changes) => push({ type: "history_sync_frame", cursor: `receptionist-${++frames}`, done: true, has_more: false, reset: false, changes });
  const voiceChange = (v) => ({ entity: "custom_voice", change_type: "upsert", entity_id: v.id, payload: voiceRecord(v) });

  function answer(id) {
    const r = receptionistOf(id);
    return {
      receptionist: r ? copy(r) : null,
      voices: [...builtIn(), ...voices.map((v) => ({ id: v.id, name: v.name, gender: null, accent: null, description: null, preview_url: null, custom: true, creator: creatorName(v.creator_id) }))],
      tools: deps.receptionistTools?.(id) ?? [],
      first_message_override_supported: !(library.noFirstMessageOverride ?? []).includes(id),
      speaking_speed_supported: !(seed.noSpeakingSpeed ?? []).includes(id),
      custom_voice_supported: customVoiceSupported(id),
      phone_number_id: id,
    };
  }

  function validDraft(body) {
    if (!isObject(body) || typeof body.prompt !== "string" || promptText(body.prompt) === "") return false;
    if (typeof body.voice_id !== "string" || !knownVoice(body.voice_id)) return false;
    if (typeof body.first_message !== "string" || !textOrNull(body.first_message_no_answer) || !textOrNull(body.first_message_out_of_hours)) return false;
    return body.speaking_speed === undefined || SPEEDS.has(body.speaking_speed);
  }

  const handlers = {
    getAiReceptionist({ params, route }) {
      if (!number(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
      return ok(answer(params.phone_number_id));
    },
    upsertAiReceptionist({ params, body, route }) {
      const id = params.phone_number_id;
      if (!number(id)) return fail(404, route.errors[404], "not_found");
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      if (!validDraft(body)) return fail(400, route.errors[400], "invalid_request");
      let r = receptionistOf(id);
      if (!r) {
        r = { id: `air_${randomUUID()}`, team_id: teamId, phone_number_id: id, speaking_speed: null, is_custom_voice_enabled: customVoiceSupported(id), created_at: stamp() };
        receptionists.push(r);
      }
      Object.assign(r, {
        prompt: body.prompt,
        first_message: body.first_message,
        first_message_no_answer: body.first_message_no_answer ?? null,
        first_message_out_of_hours: body.first_message_out_of_hours ?? null,
        voice_id: body.voice_id,
        updated_at: stamp(),
      });
      if (body.speaking_speed !== undefined) r.speaking_speed = body.speaking_speed;
      return ok(answer(id));
    },
    createCustomVoice({ body, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      if (!isObject(body) || blank(body.name) || typeof body.sample_audio !== "string" || !/^[A-Za-z0-9+/]*={0,2}$/.test(body.sample_audio)) return fail(400, route.errors[400], "invalid_request");
      const bytes = Buffer.from(body.sample_audio, "base64");
      if (bytes.length === 0) return fail(400, route.errors[400], "invalid_request");
      const v = { id: `cv_${randomUUID()}`, team_id: teamId, name: body.name.trim(), creator_id: fixtures.account?.user?.id ?? null, created_at: stamp(), sample_filename: typeof body.sample_filename === "string" ? body.sample_filename : "sample.wav" };
      voices.push(v);
      samples.set(v.id, { bytes, filename: v.sample_filename });
      announce([voiceChange(v)]);
      return ok({ id: v.id });
    },
    renameCustomVoice({ params, body, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const v = voices.find((x) => x.id === params.voice_id);
      if (!v) return fail(404, route.errors[404], "not_found");
      if (!isObject(body) || blank(body.name)) return fail(400, route.errors[400], "invalid_request");
      v.name = body.name.trim();
      announce([voiceChange(v)]);
      return ok(voiceRecord(v));
    },
    deleteCustomVoice({ params, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const v = voices.find((x) => x.id === params.voice_id);
      if (!v) return fail(404, route.errors[404], "not_found");
      removeVoice(v);
      return ok({ id: v.id });
    },
    getCustomVoiceSample({ params, route }) {
      const v = voices.find((x) => x.id === params.voice_id);
      if (!v) return fail(404, route.errors[404], "not_found");
      const sample = samples.get(v.id) ?? { bytes: recordingWav(2), filename: v.sample_filename };
      return ok({ sample_audio: sample.bytes.toString("base64"), sample_filename: sample.filename });
    },
  };

  /** Gone for everyone: the pages hear of it live; receptionists keep naming it, as the service does. */
  function removeVoice(v) {
    voices = voices.filter((x) => x !== v);
    samples.delete(v.id);
    announce([{ entity: "custom_voice", change_type: "delete", entity_id: v.id, payload: { id: v.id, team_id: teamId } }]);
  }

  function servePreview(req, res) {
    const id = new URL(req.url ?? "/", "http://127.0.0.1").searchParams.get("voice") ?? "";
    if (!(seed.previews ?? []).includes(id)) {
      res.writeHead(404, { "Access-Control-Allow-Origin": "*" });
      return res.end();
    }
    const bytes = recordingWav(2);
    res.writeHead(200, { "Content-Type": "audio/wav", "Content-Length": bytes.length, "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" });
    res.end(bytes);
  }

  return {
    handlers,
    files: { [PREVIEW_PATH]: servePreview },
    control: {
      /** {id}: a teammate deletes a custom voice. */
      "POST receptionist/delete-voice"(body) {
        const v = voices.find((x) => x.id === body?.id);
        if (!v) return [404, { error: `no custom voice ${body?.id}` }];
        removeVoice(v);
        return [200, { deleted: v.id }];
      },
      "GET receptionist": () => [200, { receptionists: copy(receptionists), voices: voices.map(voiceRecord) }],
    },
    seeds: () => [
      ...receptionists.map((r) => ({ entity: "ai_receptionist", change_type: "upsert", entity_id: r.id, payload: copy(r) })),
      ...voices.map(voiceChange),
    ],
    reset: restore,
  };
}
