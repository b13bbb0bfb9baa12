// The stand-in's side of the call panel: calls with a served recording, a
// transcript of several speakers, a summary and several participants —
// handled by the AI receptionist, by a teammate, placed by the demo user, and
// missed — with comments on a call and call notes (one holding hostile HTML).
// Calls join the fixtures' `callLogs` (so the first sync carries them and
// comments find their parent); notes live in the fixtures' `callNotes`, which
// the call window's area saves and deletes.
import { randomUUID } from "node:crypto";
import { recordingPeaks, recordingWav, serveBytes } from "./threads.mjs";

const RECORDING = "/__callpanel/recording.wav";
const clone = (value) => JSON.parse(JSON.stringify(value));

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now: () => Date, url?: () => string }} deps
 */
export function createCallPanelArea({ fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" }) {
  const layout = fixtures.callPanel ?? { calls: [], comments: [] };
  const seconds = Number(layout.recordingSeconds) || 24;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const line = fixtures.account?.phoneNumber ?? { id: "pn_demo", e164_number: "+15550100100" };
  const team = { normal: line.e164_number, formatted: line.formatted_number ?? line.e164_number };
  const ago = (minutes) => at(-Number(minutes ?? 0) * 60_000);
  let frames = 0;

  function callRecord(c) {
    const created = ago(c.minutes_ago);
    const inbound = c.direction === "inbound";
    const speakers = { caller: "spk_caller", sam: "spk_sam", demo: "spk_demo", ai: "spk_ai" };
    const record = {
      id: c.id, phone_number_id: line.id, team_id: teamId, kind: "pstn", direction: c.direction,
      created_at: created, started_at: created, ended_at: at(-Number(c.minutes_ago) * 60_000 + (c.duration ?? 0) * 1000),
      call_status: c.missed ? "missed" : "completed", duration: c.duration ?? 0, missed: c.missed === true, is_voicemail: false,
      outcome: c.outcome ?? null,
      from_number: inbound ? c.other : team, to_number: inbound ? team : c.other,
      participants: c.participants ?? [],
      user: c.user ?? null,
      summary: c.summary ?? null,
      transcript: c.transcript
        ? { text: c.transcript.map(([, , text]) => text).join(" "), segments: c.transcript.map(([who, start, text]) => ({ speaker_id: speakers[who] ?? who, start_ms: start, text })) }
        : null,
      ai_insights_status: c.transcript ? "completed" : null,
    };
    // The recording's address is the service's own, known only once it listens: read when the record is sent.
    const recording = () => (c.recording ? `${url()}${RECORDING}` : null);
    const peaks = recordingPeaks();
    Object.defineProperty(record, "recording_url", { enumerable: true, get: recording });
    Object.defineProperty(record, "recordings", { enumerable: true, get: () => (c.recording ? [{ id: `rec_${c.id}`, url: recording(), peaks, started_at: created, ended_at: created }] : []) });
    return record;
  }

  // The calls join the first sync's list once, even when the area is built again on the same fixtures.
  fixtures.callLogs ??= [];
  for (const c of layout.calls ?? []) if (!fixtures.callLogs.some((known) => known.id === c.id)) fixtures.callLogs.push(callRecord(c));

  fixtures.callNotes ??= [];
  const notes = fixtures.callNotes;
  /** Seeded notes are written minutes before the start; a reset restores them without those times. */
  const dateNotes = () => {
    for (const n of notes) {
      if (n.minutes_ago === undefined) continue;
      n.created_at ??= ago(n.minutes_ago);
      n.updated_at ??= ago(n.minutes_ago);
    }
  };
  dateNotes();

  const comments = (layout.comments ?? []).map((c) => ({ id: c.id, phone_number_id: line.id, parent_type: "call_log", parent_id: c.parent_id, user_id: c.user_id, body: c.body, mentions: [], created_at: ago(c.minutes_ago) }));
  const noteRecord = (n) => ({ id: n.id, call_log_id: n.call_log_id, phone_number_id: n.phone_number_id ?? line.id, body: n.body, editors: [...(n.editors ?? [])], created_at: n.created_at, updated_at: n.updated_at });
  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload: clone(payload) });

  return {
    seeds: () => [...notes.filter((n) => layout.calls?.some((c) => c.id === n.call_log_id)).map((n) => upsert("call_note", noteRecord(n))), ...comments.map((c) => upsert("comment", c))],
    reset: dateNotes,
    files: { [RECORDING]: (req, res) => serveBytes(req, res, "audio/wav", recordingWav(seconds)) },
    control: {
      /** A teammate writes a call's note: {call_log_id, body, user_id?}; pushed live. */
      "POST callpanel/note"(body) {
        if (typeof body?.call_log_id !== "string" || typeof body.body !== "string") return [400, { error: "give call_log_id and body" }];
        const editor = typeof body.user_id === "string" ? body.user_id : "usr_sam";
        const stamp = now().toISOString();
        let note = notes.find((n) => n.call_log_id === body.call_log_id);
        if (note) {
          note.body = body.body;
          note.updated_at = stamp;
          if (!note.editors.includes(editor)) note.editors = [...note.editors, editor];
        } else {
          note = { id: `cn_${randomUUID()}`, call_log_id: body.call_log_id, phone_number_id: line.id, body: body.body, editors: [editor], created_at: stamp, updated_at: stamp };
          notes.push(note);
        }
        push({ type: "history_sync_frame", cursor: `callpanel-${++frames}`, done: true, has_more: false, reset: false, changes: [upsert("call_note", noteRecord(note))] });
        return [200, { note: noteRecord(note) }];
      },
    },
  };
}
