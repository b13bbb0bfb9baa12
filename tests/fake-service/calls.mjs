// The stand-in's call history: calls of every status (voicemail, missed, at
// the call limit, no answer, hung up, not connected, answered by the AI,
// answered; both directions; WhatsApp calls) with recordings, transcripts
// and summaries, and a few texts, laid out in fixtures/calls.json in minutes
// before the service's start and sent in the first sync. POST
// /__control/call-log changes or adds a call and pushes it to the pages.
import { recordingPeaks } from "./threads.mjs";

// The recording the threads area serves.
const RECORDING = "/__threads/media/recording.wav";

const clone = (value) => JSON.parse(JSON.stringify(value ?? null));

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now: () => Date, url?: () => string }} deps
 */
export function createCallHistoryArea({ fixtures, push, at, now, url = () => "http://127.0.0.1" }) {
  const layout = fixtures.callHistory;
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const users = new Map((fixtures.teamUsers ?? []).map((u) => [u.user_id, u]));
  const ago = (minutes) => at(-Number(minutes ?? 0) * 60_000);
  let calls = null;
  let texts = null;
  let frames = 0;
  let batches = 0;

  function number(key) {
    const c = layout.contacts[key];
    const contact = c.first_name ? { first_name: c.first_name, last_name: c.last_name ?? "" } : null;
    return { normal: c.normal, formatted: c.formatted, contact };
  }

  function callRecord(item) {
    const inbound = item.direction === "inbound";
    const created = ago(item.minutes_ago);
    const duration = item.duration ?? 0;
    const other = number(item.with);
    const team = layout.team_number;
    const recording = item.recording ? `${url()}${RECORDING}` : null;
    const user = item.user ? users.get(item.user) : null;
    const segments = (item.transcript ?? []).map(([speaker, startMs, text]) => ({ speaker_id: speaker, start_ms: startMs, text }));
    return {
      id: item.id,
      team_id: teamId,
      // WhatsApp calls belong to the WhatsApp sender, not to a phone number.
      phone_number_id: item.kind === "whatsapp" ? null : layout.phone_number_id,
      conversation_id: item.conversation_id ?? null,
      kind: item.kind ?? "pstn",
      direction: item.direction,
      created_at: created,
      started_at: created,
      ended_at: at(-Number(item.minutes_ago) * 60_000 + duration * 1000),
      call_status: item.missed ? "missed" : "completed",
      duration,
      missed: item.missed === true,
      outcome: item.outcome ?? (item.ai ? "answered_by_ai" : null),
      is_voicemail: item.is_voicemail === true,
      from_number: inbound ? other : team,
      to_number: inbound ? team : other,
      recording_url: recording,
      recordings: recording ? [{ id: `rec_${item.id}`, url: recording, peaks: recordingPeaks(), started_at: created, ended_at: created }] : [],
      participants: item.ai ? [{ participant_type: "ai_receptionist", full_name: "AI receptionist", joined_at: created }] : user ? [{ user_id: user.user_id, participant_type: "user", full_name: user.name, joined_at: created }] : [],
      summary: item.summary ?? null,
      transcript: segments.length > 0 ? { text: segments.map((s) => s.text).join(" "), segments } : null,
      ai_insights_status: item.summary ? "completed" : null,
      user: user ? { id: user.user_id, full_name: user.name, email: user.email } : null,
    };
  }

  function textRecord(item) {
    const inbound = item.direction === "inbound";
    const other = layout.contacts[item.with].normal;
    const team = layout.team_number.normal;
    const created = ago(item.minutes_ago);
    return {
      id: item.id, team_id: teamId, phone_number_id: layout.phone_number_id, direction: item.direction, sender: inbound ? "contact" : "user", user_id: inbound ? null : "usr_demo",
      from_e164: inbound ? other : team, to_e164: inbound ? team : other, body: item.body, status: inbound ? "received" : "sent", media: [], created_at: created, updated_at: created,
    };
  }

  const current = () => {
    calls ??= (layout?.calls ?? []).map(callRecord);
    texts ??= (layout?.texts ?? []).map(textRecord);
    return { calls, texts };
  };
  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload: clone(payload) });

  return {
    seeds() {
      if (!layout) return [];
      const r = current();
      return [...r.calls.map((c) => upsert("call_log", c)), ...r.texts.map((t) => upsert("sms_message", t))];
    },
    reset() {
      calls = null;
      texts = null;
    },
    control: {
      /** Changes a call's fields ({id, ...fields}) or adds a new one (then also {with} and the fixture fields); pushes it. */
      "POST call-log"(body) {
        if (!body || typeof body.id !== "string" || body.id === "") return [400, { error: "give the call's id" }];
        const list = current().calls;
        let call = list.find((c) => c.id === body.id);
        if (!call) {
          if (!layout?.contacts?.[body.with]) return [404, { error: `no call ${body.id}; a new one needs "with" (one of ${Object.keys(layout?.contacts ?? {}).join(", ")})` }];
          call = callRecord({ direction: "inbound", ...body, minutes_ago: 0 });
          const stamp = now().toISOString();
          Object.assign(call, { created_at: stamp, started_at: stamp, ended_at: stamp });
          list.unshift(call);
        }
        const { id: _id, with: _with, ...fields } = body;
        Object.assign(call, Object.fromEntries(Object.entries(fields).filter(([k]) => k in call)));
        push({ type: "history_sync_frame", cursor: `calls-${++frames}`, done: true, has_more: false, reset: false, changes: [upsert("call_log", call)] });
        return [200, { ok: true, call }];
      },
      /** Adds {count} answered calls with "with", one {minutes_apart} (default 7) before the other from {minutes_ago} (default 20000), in one frame. */
      "POST call-log-batch"(body) {
        const count = Number(body?.count);
        if (!Number.isInteger(count) || count < 1 || count > 5000) return [400, { error: "count is 1 to 5000" }];
        const key = body.with ?? Object.keys(layout?.contacts ?? {})[0];
        if (!layout?.contacts?.[key]) return [404, { error: `no contact ${key}` }];
        const from = Number(body.minutes_ago ?? 20_000);
        const apart = Number(body.minutes_apart ?? 7);
        const batch = ++batches;
        const added = Array.from({ length: count }, (_, i) => callRecord({ id: `call_batch_${batch}_${i}`, with: key, direction: i % 2 ? "outbound" : "inbound", duration: 30 + (i % 90), minutes_ago: from + i * apart }));
        current().calls.push(...added);
        push({ type: "history_sync_frame", cursor: `calls-${++frames}`, done: true, has_more: false, reset: false, changes: added.map((c) => upsert("call_log", c)) });
        return [200, { ok: true, count }];
      },
    },
  };
}
