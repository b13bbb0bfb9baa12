// The stand-in's sound library, generated speech and voicemail greetings
// (the receptionist area answers the voices speech is made in). Sounds are
// kept with their bytes and served from /__sounds/clip?id=…; writes answer the stored record,
// members (no admin rights) are refused with 403, and a taken greeting
// name with 409.
import { randomUUID } from "node:crypto";
import { recordingWav } from "./threads.mjs";

const CLIP_PATH = "/__sounds/clip";
const PAGE = 50;
const DATA_URL = /^data:(audio\/(?:mpeg|mp3|wav|x-wav|wave|x-m4a|m4a|mp4));base64,([A-Za-z0-9+/=]*)$/;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const isObject = (v) => typeof v === "object" && v !== null && !Array.isArray(v);
const copy = (v) => structuredClone(v);
const blank = (v) => typeof v !== "string" || v.trim() === "";

/** Seconds of a PCM WAV from its header, else null. */
function wavSeconds(bytes) {
  if (bytes.length < 44 || bytes.toString("ascii", 0, 4) !== "RIFF" || bytes.toString("ascii", 8, 12) !== "WAVE") return null;
  const rate = bytes.readUInt32LE(24);
  const byteRate = bytes.readUInt32LE(28);
  const size = bytes.readUInt32LE(40);
  return rate > 0 && byteRate > 0 ? Math.round((size / byteRate) * 10) / 10 : null;
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now: () => Date, url?: () => string }} deps
 */
export function createSoundsArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const seed = fixtures.soundLibrary ?? {};
  const clipUrl = (id) => `${url()}${CLIP_PATH}?id=${encodeURIComponent(id)}`;
  const stamp = () => now().toISOString();
  let sounds = [];
  let greetings = [];
  /** id → {type, bytes} of sounds sent to the service; seeded ones play a generated tone. */
  const clips = new Map();
  let frames = 0;

  function restore() {
    sounds = (seed.sounds ?? []).map((s) => ({ team_id: teamId, duration: null, saved: true, ...copy(s), created_at: at(-(s.minutes_ago ?? 0) * 60_000), updated_at: at(-(s.minutes_ago ?? 0) * 60_000) }));
    for (const s of sounds) delete s.minutes_ago;
    greetings = (seed.voicemailConfigs ?? []).map((g) => ({ team_id: teamId, greeting_sound_id: null, max_recording_seconds: null, ...copy(g), created_at: at(-(g.minutes_ago ?? 0) * 60_000), updated_at: at(-(g.minutes_ago ?? 0) * 60_000) }));
    for (const g of greetings) delete g.minutes_ago;
    clips.clear();
  }
  restore();

  const record = (s) => ({ ...s, audio_url: clipUrl(s.id) });
  const sound = (id) => sounds.find((s) => s.id === id) ?? null;
  const greeting = (id) => greetings.find((g) => g.id === id) ?? null;
  // The call-flow area refuses a voicemail step naming a greeting that is gone.
  deps.greetingKnown = (id) => greeting(id) !== null;
  const isMember = () => {
    const user = fixtures.account?.user ?? {};
    return user.is_admin === false && user.is_owner !== true;
  };
  const taken = (name, except) => greetings.some((g) => g.id !== except && g.name.trim().toLowerCase() === name.trim().toLowerCase());
  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });
  const announce = (changes) =>
    push({ type: "history_sync_frame", cursor: `sounds-${++frames}`, done: true, has_more: false, reset: false, changes });

  function validGreeting(body) {
    if (!isObject(body) || blank(body.name)) return false;
    if (body.greeting_sound_id !== null && body.greeting_sound_id !== undefined && !sound(body.greeting_sound_id)) return false;
    const max = body.max_recording_seconds;
    return max === null || max === undefined || (Number.isInteger(max) && max > 0);
  }

  const handlers = {
    listTeamSounds({ url: reqUrl }) {
      if (isMember()) return fail(403, "Forbidden - the role lacks the permission", "forbidden");
      const length = Math.max(1, Math.min(200, Number(reqUrl.searchParams.get("length")) || PAGE));
      const anchor = reqUrl.searchParams.get("anchor");
      const start = anchor && /^s:\d+$/.test(anchor) ? Number(anchor.slice(2)) : 0;
      const ordered = [...sounds].sort((a, b) => (a.created_at < b.created_at ? 1 : -1));
      const page = ordered.slice(start, start + length).map(record);
      return ok({ voicemails: page, next_anchor: start + length < ordered.length ? `s:${start + length}` : null });
    },
    createTeamSound({ body, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const match = isObject(body) && typeof body.audio_data === "string" ? DATA_URL.exec(body.audio_data) : null;
      if (!match || blank(body.name)) return fail(400, "Invalid request body", "invalid_request");
      const bytes = Buffer.from(match[2], "base64");
      if (bytes.length === 0) return fail(400, "Invalid request body", "invalid_request");
      if (bytes.length > 20 * 1024 * 1024) return fail(400, "The clip is over 20 MB", "too_large");
      const id = `snd_${randomUUID()}`;
      const duration = typeof body.duration === "number" ? body.duration : wavSeconds(bytes);
      const made = { id, team_id: teamId, name: body.name.trim(), duration, saved: body.saved !== false, created_at: stamp(), updated_at: stamp() };
      sounds.push(made);
      clips.set(id, { type: match[1], bytes });
      return ok(record(made));
    },
    updateTeamSound({ body, params, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const s = sound(params.sound_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      if (!isObject(body)) return fail(400, route.errors[400], "invalid_request");
      if ("name" in body && blank(body.name)) return fail(400, route.errors[400], "invalid_request");
      if ("saved" in body && typeof body.saved !== "boolean") return fail(400, route.errors[400], "invalid_request");
      if (typeof body.name === "string") s.name = body.name.trim();
      if (typeof body.saved === "boolean") s.saved = body.saved;
      s.updated_at = stamp();
      return ok(record(s));
    },
    deleteTeamSound({ params, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const s = sound(params.sound_id);
      if (!s) return fail(404, route.errors[404], "not_found");
      sounds = sounds.filter((x) => x !== s);
      clips.delete(s.id);
      return ok({ id: s.id });
    },
    generateTtsSound({ body, route }) {
      if (!isObject(body) || blank(body.message) || blank(body.voice_id)) return fail(400, route.errors[400], "invalid_request");
      const message = body.message.trim();
      const made = {
        id: `snd_${randomUUID()}`,
        team_id: teamId,
        name: message.length > 40 ? `${message.slice(0, 39)}…` : message,
        duration: 2,
        saved: body.saved === true,
        voice_id: body.voice_id,
        speed: typeof body.speed === "string" ? body.speed : null,
        created_at: stamp(),
        updated_at: stamp(),
      };
      sounds.push(made);
      clips.set(made.id, { type: "audio/wav", bytes: recordingWav(2) });
      return ok(record(made));
    },
    listVoicemailConfigs() {
      return ok({ voicemail_configs: [...greetings].sort((a, b) => (a.created_at < b.created_at ? 1 : -1)) });
    },
    createVoicemailConfig({ body, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      if (!validGreeting(body)) return fail(400, route.errors[400], "invalid_request");
      if (taken(body.name)) return fail(409, route.errors[409], "conflict");
      const made = { id: `vmc_${randomUUID()}`, team_id: teamId, name: body.name.trim(), greeting_sound_id: body.greeting_sound_id ?? null, max_recording_seconds: body.max_recording_seconds ?? null, created_at: stamp(), updated_at: stamp() };
      greetings.push(made);
      return ok(made);
    },
    updateVoicemailConfig({ body, params, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const g = greeting(params.config_id);
      if (!g) return fail(404, route.errors[404], "not_found");
      if (!validGreeting(body)) return fail(400, route.errors[400], "invalid_request");
      if (taken(body.name, g.id)) return fail(409, route.errors[409], "conflict");
      Object.assign(g, { name: body.name.trim(), greeting_sound_id: body.greeting_sound_id ?? null, max_recording_seconds: body.max_recording_seconds ?? null, updated_at: stamp() });
      return ok(g);
    },
    deleteVoicemailConfig({ params, route }) {
      if (isMember()) return fail(403, route.errors[403], "forbidden");
      const g = greeting(params.config_id);
      if (!g) return fail(404, route.errors[404], "not_found");
      greetings = greetings.filter((x) => x !== g);
      return ok({ id: g.id });
    },
  };

  function serveClip(req, res) {
    const id = new URL(req.url ?? "/", "http://127.0.0.1").searchParams.get("id") ?? "";
    const s = sound(id);
    if (!s) {
      res.writeHead(404, { "Access-Control-Allow-Origin": "*" });
      return res.end();
    }
    const clip = clips.get(id) ?? { type: "audio/wav", bytes: recordingWav(Math.max(1, Math.min(5, Math.round(s.duration ?? 2)))) };
    res.writeHead(200, { "Content-Type": clip.type, "Content-Length": clip.bytes.length, "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" });
    res.end(clip.bytes);
  }

  return {
    handlers,
    files: { [CLIP_PATH]: serveClip },
    control: {
      /** {id, announce?}: a teammate deletes a sound; with `announce` the pages hear of it live, else only on their next read. */
      "POST sounds/delete-elsewhere"(body) {
        const s = sound(body?.id);
        if (!s) return [404, { error: `no sound ${body?.id}` }];
        sounds = sounds.filter((x) => x !== s);
        if (body.announce) announce([{ entity: "sound", change_type: "delete", entity_id: s.id, payload: { id: s.id, team_id: teamId } }]);
        return [200, { deleted: s.id }];
      },
      /** {id}: a teammate deletes a voicemail greeting; the pages hear of it on their next read. */
      "POST sounds/delete-greeting-elsewhere"(body) {
        const g = greeting(body?.id);
        if (!g) return [404, { error: `no greeting ${body?.id}` }];
        greetings = greetings.filter((x) => x !== g);
        return [200, { deleted: g.id }];
      },
      "GET sounds": () => [200, { sounds: sounds.map(record), greetings }],
    },
    seeds: () => [...sounds.map((s) => upsert("sound", record(s))), ...greetings.map((g) => upsert("voicemail_config", g))],
    reset: restore,
  };
}
