// The stand-in's conversation threads: a phone conversation with texts over
// days, every kind of call (a served recording with its peaks), assignment
// events and comments; a teammate chat with reactions; a WhatsApp chat with
// every message type. Rows are laid out in fixtures/threads.json with
// minutes before the service's start and sent in the first sync; delivery
// states move by POST /__control/status and reactions are stored, answered
// and pushed to the pages live.
import { randomUUID } from "node:crypto";
import { conversationChange, createConversationList } from "./conversations.mjs";

const MEDIA = "/__threads/media/";
// The inbox area's "Open" folder: the threads' conversations start there.
const OPEN_FOLDER = "fld_inbox_open";
const RECORDING_SECONDS = 3;

/** A short mono WAV: a tone that swells and fades, so the waveform has a shape. */
export function recordingWav(seconds = RECORDING_SECONDS, rate = 8000) {
  const samples = seconds * rate;
  const data = Buffer.alloc(samples * 2);
  for (let i = 0; i < samples; i++) {
    const t = i / rate;
    const envelope = 0.15 + 0.75 * Math.abs(Math.sin((Math.PI * t) / 1.2));
    data.writeInt16LE(Math.round(Math.sin(2 * Math.PI * 330 * t) * envelope * 20000), i * 2);
  }
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVEfmt ", 8);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(rate, 24);
  header.writeUInt32LE(rate * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

/** The recording's amplitudes, one byte per slice, as base64. */
export function recordingPeaks(slices = 64) {
  const bytes = Buffer.alloc(slices);
  for (let i = 0; i < slices; i++) {
    const t = (i / slices) * RECORDING_SECONDS;
    bytes[i] = Math.round(255 * (0.15 + 0.75 * Math.abs(Math.sin((Math.PI * t) / 1.2))));
  }
  return bytes.toString("base64");
}

const PHOTO_SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="480" height="320" viewBox="0 0 480 320">
<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8ec5fc"/><stop offset="1" stop-color="#e0c3fc"/></linearGradient></defs>
<rect width="480" height="320" fill="url(#s)"/><circle cx="370" cy="80" r="36" fill="#fff4c2"/>
<path d="M0 250l110-110 80 80 60-50 110 110 120-90v140H0z" fill="#5b7f6b"/><path d="M0 290l140-70 120 60 100-40 120 50v30H0z" fill="#3f5e4d"/></svg>`;
const STICKER_SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240" viewBox="0 0 240 240">
<circle cx="120" cy="120" r="104" fill="#ffd54f" stroke="#fff" stroke-width="12"/><circle cx="86" cy="100" r="12" fill="#5d4037"/><circle cx="154" cy="100" r="12" fill="#5d4037"/>
<path d="M74 144c22 34 70 34 92 0" fill="none" stroke="#5d4037" stroke-width="10" stroke-linecap="round"/></svg>`;
const INVOICE_PDF = "%PDF-1.4\n1 0 obj<</Type/Catalog>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n";

const FILES = {
  "recording.wav": { type: "audio/wav", body: () => recordingWav() },
  "voice.wav": { type: "audio/wav", body: () => recordingWav(2) },
  "photo.svg": { type: "image/svg+xml", body: () => Buffer.from(PHOTO_SVG) },
  "sticker.svg": { type: "image/svg+xml", body: () => Buffer.from(STICKER_SVG) },
  "invoice-1042.pdf": { type: "application/pdf", body: () => Buffer.from(INVOICE_PDF) },
};
const MEDIA_FILES = {
  photo: { file: "photo.svg", content_type: "image/jpeg", name: "photo.jpg" },
  voice: { file: "voice.wav", content_type: "audio/ogg", name: "voice.ogg" },
  invoice: { file: "invoice-1042.pdf", content_type: "application/pdf", name: "invoice-1042.pdf" },
  sticker: { file: "sticker.svg", content_type: "image/webp", name: "sticker.webp" },
};

/** Serves bytes with single-range support, so the pages can seek in a recording. */
export function serveBytes(req, res, type, body) {
  const headers = { "Content-Type": type, "Accept-Ranges": "bytes", "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" };
  const range = /^bytes=(\d*)-(\d*)$/.exec(req.headers.range ?? "");
  if (range && (range[1] !== "" || range[2] !== "")) {
    const start = range[1] === "" ? Math.max(0, body.length - Number(range[2])) : Number(range[1]);
    const end = range[1] === "" || range[2] === "" ? body.length - 1 : Math.min(Number(range[2]), body.length - 1);
    if (start >= body.length || start > end) {
      res.writeHead(416, { ...headers, "Content-Range": `bytes */${body.length}` });
      return res.end();
    }
    res.writeHead(206, { ...headers, "Content-Range": `bytes ${start}-${end}/${body.length}`, "Content-Length": end - start + 1 });
    return res.end(body.subarray(start, end + 1));
  }
  res.writeHead(200, { ...headers, "Content-Length": body.length });
  res.end(body);
}

const clone = (value) => JSON.parse(JSON.stringify(value ?? {}));
const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now: () => Date, url?: () => string }} deps
 */
export function createThreadsArea(deps) {
  const { fixtures, push, at, now, url = () => "http://127.0.0.1", conversations: shared } = deps;
  const conversations = shared ?? createConversationList();
  const layout = clone(fixtures.threads);
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  const ago = (minutes) => at(-Number(minutes ?? 0) * 60_000);
  const media = (name) => `${url()}${MEDIA}${name}`;
  let rows = null;
  let frames = 0;

  function build() {
    const out = { conversations: [], calls: [], sms: [], events: [], comments: [], chat: [], reactions: [], whatsapp: [] };
    const phone = layout.phone;
    if (phone) {
      const contact = { normal: phone.contact.e164, formatted: phone.contact.formatted, contact: { first_name: phone.contact.first_name, last_name: phone.contact.last_name } };
      const team = { normal: phone.team_number.e164, formatted: phone.team_number.formatted };
      const last = phone.items[phone.items.length - 1];
      out.conversations.push({ id: phone.id, kind: "phone", team_id: teamId, folder_id: OPEN_FOLDER, phone_number_id: phone.phone_number_id, contact_e164: phone.contact.e164, title: `${phone.contact.first_name} ${phone.contact.last_name}`, last_item_at: ago(last?.minutes_ago), created_at: ago(9000), updated_at: ago(last?.minutes_ago) });
      for (const item of phone.items) {
        const created = ago(item.minutes_ago);
        if (item.kind === "sms") {
          const inbound = item.direction === "inbound";
          out.sms.push({
            id: item.id, phone_number_id: phone.phone_number_id, team_id: teamId, sender: inbound ? "contact" : (item.sender ?? "user"), user_id: inbound ? null : userId,
            direction: item.direction, from_e164: inbound ? phone.contact.e164 : phone.team_number.e164, to_e164: inbound ? phone.team_number.e164 : phone.contact.e164,
            body: item.body, status: item.status ?? (inbound ? "received" : "sent"), media: (item.media ?? []).map((m) => ({ url: media(MEDIA_FILES[m].file), content_type: MEDIA_FILES[m].content_type })),
            created_at: created, updated_at: created,
          });
        } else if (item.kind === "call") {
          const inbound = item.direction === "inbound";
          const recording = item.recording ? media("recording.wav") : null;
          out.calls.push({
            id: item.id, phone_number_id: phone.phone_number_id, kind: "pstn", direction: item.direction, created_at: created, started_at: created,
            ended_at: item.live ? null : at(-Number(item.minutes_ago) * 60_000 + (item.duration ?? 0) * 1000), call_status: item.live ? "answered" : item.missed ? "missed" : "completed",
            duration: item.duration ?? 0, missed: item.missed === true, is_voicemail: item.is_voicemail === true,
            from_number: inbound ? contact : team, to_number: inbound ? team : contact,
            recording_url: recording, recordings: recording ? [{ id: `rec_${item.id}`, url: recording, peaks: recordingPeaks(), started_at: created, ended_at: created }] : [],
            summary: item.summary ?? null, user: inbound && !item.missed ? null : { id: userId, name: "Demo User" },
          });
        } else if (item.kind === "event") {
          out.events.push({ id: item.id, phone_number_id: phone.phone_number_id, conversation_id: phone.id, event_type: item.event_type, actor_user_id: item.actor_user_id ?? null, subject_user_id: item.subject_user_id ?? null, target_type: "conversation", target_id: phone.id, created_at: created });
        }
      }
      for (const comment of phone.comments ?? []) {
        out.comments.push({ id: comment.id, phone_number_id: phone.phone_number_id, parent_type: "call", parent_id: comment.parent_id, user_id: comment.user_id, body: comment.body, mentions: [], created_at: ago(comment.minutes_ago) });
      }
    }
    const team = layout.team;
    if (team) {
      const members = [...team.members].sort();
      out.conversations.push({ id: team.id, kind: "team", team_id: teamId, folder_id: OPEN_FOLDER, direct_key: members.join(":"), member_ids: members, is_group: false, last_item_at: ago(team.messages.at(-1)?.minutes_ago), created_at: ago(400), updated_at: ago(290) });
      for (const m of team.messages) out.chat.push({ id: m.id, conversation_id: team.id, sender_user_id: m.sender_user_id, message_type: "text", body: m.body, created_at: ago(m.minutes_ago) });
      for (const r of team.reactions ?? []) out.reactions.push({ id: r.id, conversation_id: team.id, parent_type: "message", parent_id: r.parent_id, user_id: r.user_id, emoji: r.emoji, created_at: ago(r.minutes_ago) });
    }
    const wa = layout.whatsapp;
    if (wa) {
      out.conversations.push({ id: wa.id, kind: "whatsapp", team_id: teamId, folder_id: OPEN_FOLDER, whatsapp_sender_id: wa.sender_id, contact_wa_id: wa.contact.wa_id, contact_e164: wa.contact.e164, title: wa.contact.name, last_item_at: ago(wa.messages.at(-1)?.minutes_ago), created_at: ago(700), updated_at: ago(5) });
      for (const m of wa.messages) {
        const file = m.media ? MEDIA_FILES[m.media] : null;
        const created = ago(m.minutes_ago);
        out.whatsapp.push({
          id: m.id, team_id: teamId, sender_id: wa.sender_id, conversation_id: wa.id, wamid: m.wamid ?? null, context_wamid: m.context_wamid ?? null,
          direction: m.direction, sender: m.direction === "inbound" ? "contact" : "user", user_id: m.direction === "inbound" ? null : userId, message_type: m.type,
          media_state: m.media_state ?? (file ? "ready" : null), media: file ? { id: `media_${m.id}`, url: media(file.file), content_type: file.content_type, name: file.name } : null,
          body: m.body ?? "", status: m.status ?? (m.direction === "inbound" ? "received" : "sent"), error: m.error ?? null, template: m.template ?? null,
          location: m.location, contacts: m.contacts, choice: m.choice, interactive: m.interactive, reaction: m.reaction, quoted: m.quoted,
          created_at: created, updated_at: created,
        });
      }
    }
    return out;
  }

  // Conversations go into the shared list at once, so other areas' moves find
  // them; the items wait for the first sync, when the media address is known.
  let seeded = [];
  function seedConversations() {
    if (!shared) conversations.clear();
    seeded = build().conversations.map((c) => conversations.seed(c).id);
  }
  seedConversations();
  const current = () => (rows ??= build());
  // A copy: the row may change again before the frame is written.
  const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload: clone(payload) });

  function announce(changes) {
    push({ type: "history_sync_frame", cursor: `threads-${++frames}`, done: true, has_more: false, reset: false, changes });
  }

  /** The viewer's reaction on a parent: one emoji per user and parent, replaced in place. */
  function react(list, entity, base, emoji) {
    const existing = list.find((r) => r.parent_id === base.parent_id && r.user_id === userId);
    if (existing) {
      existing.emoji = emoji;
      existing.created_at = now().toISOString();
      announce([upsert(entity, existing)]);
      return existing;
    }
    const row = { id: `rx_${randomUUID()}`, ...base, user_id: userId, emoji, created_at: now().toISOString() };
    list.push(row);
    announce([upsert(entity, row)]);
    return row;
  }

  function unreact(list, entity, parentId) {
    const index = list.findIndex((r) => r.parent_id === parentId && r.user_id === userId);
    if (index < 0) return null;
    const [row] = list.splice(index, 1);
    announce([{ entity, change_type: "delete", entity_id: row.id }]);
    return row;
  }

  const emojiOf = (body) => (body && typeof body.emoji === "string" && body.emoji !== "" ? body.emoji : null);

  return {
    seeds() {
      const r = current();
      return [
        ...seeded.map(conversations.find).filter(Boolean).map(conversationChange),
        ...r.calls.map((p) => upsert("call_log", p)),
        ...r.sms.map((p) => upsert("sms_message", p)),
        ...r.events.map((p) => upsert("conversation_event", p)),
        ...r.comments.map((p) => upsert("comment", p)),
        ...r.chat.map((p) => upsert("chat_message", p)),
        ...r.reactions.map((p) => upsert(p.parent_type === "comment" ? "reaction" : "chat_reaction", p)),
        ...r.whatsapp.map((p) => upsert("whatsapp_message", p)),
      ];
    },
    reset() {
      rows = null;
      seedConversations();
    },
    files: Object.fromEntries(Object.entries(FILES).map(([name, file]) => [`${MEDIA}${name}`, (req, res) => serveBytes(req, res, file.type, file.body())])),
    control: {
      /** Moves a message's delivery state: {entity: "whatsapp_message" | "sms_message", id, status, error?}. */
      "POST status"(body) {
        const list = body?.entity === "whatsapp_message" ? current().whatsapp : body?.entity === "sms_message" ? current().sms : null;
        if (!list) return [400, { error: "entity is whatsapp_message or sms_message" }];
        if (typeof body.status !== "string" || body.status === "") return [400, { error: "give a status" }];
        // Rows of another area (its sends) answer here too.
        const row = list.find((m) => m.id === body.id) ?? (body.entity === "whatsapp_message" ? (deps.whatsappRow?.(body.id) ?? null) : null);
        if (!row) return [404, { error: `no ${body.entity} ${body.id}` }];
        row.status = body.status;
        if (body.error !== undefined) row.error = body.error;
        row.updated_at = now().toISOString();
        announce([upsert(body.entity, row)]);
        return [200, { ok: true, row }];
      },
    },
    handlers: {
      addMessageReaction({ body, params, route }) {
        const emoji = emojiOf(body);
        const message = current().chat.find((m) => m.id === params.message_id);
        if (!message) return fail(404, route.errors?.[404] ?? "Not Found", "not_found");
        if (!emoji) return fail(400, route.errors?.[400] ?? "Bad Request", "invalid_request");
        return ok(react(current().reactions, "chat_reaction", { conversation_id: message.conversation_id, parent_type: "message", parent_id: message.id }, emoji));
      },
      removeMessageReaction({ params, route }) {
        if (!current().chat.some((m) => m.id === params.message_id)) return fail(404, route.errors?.[404] ?? "Not Found", "not_found");
        return ok(unreact(current().reactions, "chat_reaction", params.message_id));
      },
      addReaction({ body, params, route }) {
        const emoji = emojiOf(body);
        if (!emoji || body?.parent_type !== "comment" || typeof body.parent_id !== "string") return fail(400, route.errors?.[400] ?? "Bad Request", "invalid_request");
        return ok(react(current().reactions, "reaction", { phone_number_id: params.phone_number_id, parent_type: "comment", parent_id: body.parent_id }, emoji));
      },
      removeReaction({ body, route }) {
        if (typeof body?.parent_id !== "string") return fail(400, route.errors?.[400] ?? "Bad Request", "invalid_request");
        return ok(unreact(current().reactions, "reaction", body.parent_id));
      },
    },
  };
}
