// The stand-in's WhatsApp senders and sending: a sender on the main line with
// its users; conversations whose 24-hour window is open for hours, closing in
// minutes, closed, or never opened. Sends, uploads, read reports, renames and
// user changes are stored, answered and pushed to the pages live; a send
// outside the window is refused with 400, the way the service does.
import { randomUUID } from "node:crypto";

const HOUR = 3_600_000;
const MINUTE = 60_000;
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;
const MEDIA_KINDS = new Set(["image", "video", "audio", "document", "sticker"]);
// Where the area serves uploaded files back: a sent photo's row names this address.
const MEDIA_PATH = "/__whatsapp/media";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload: structuredClone(payload) });
const digits = (value) => String(value ?? "").replace(/\D/g, "");

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date, url?: () => string }} deps
 */
export function createWhatsappArea(deps) {
  const { fixtures, push, at, now = () => new Date(), url = () => "http://127.0.0.1" } = deps;
  const layout = structuredClone(fixtures.whatsapp ?? { conversations: [] });
  const pristineSenders = structuredClone(fixtures.whatsappSenders ?? []);
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  let state;
  let frames = 0;
  /** file id → {type, bytes} of what the pages uploaded. */
  const files = new Map();
  const mediaUrl = (fileId) => `${url()}${MEDIA_PATH}?id=${encodeURIComponent(fileId)}`;

  const stamp = () => now().toISOString();
  const senders = () => fixtures.whatsappSenders ?? [];
  const sender = (id) => senders().find((s) => s.id === id) ?? null;

  function build() {
    const conversations = [];
    const messages = [];
    for (const c of layout.conversations ?? []) {
      const window = c.window_hours !== undefined ? at(c.window_hours * HOUR) : c.window_minutes !== undefined ? at(c.window_minutes * MINUTE) : null;
      const last = c.messages.at(-1);
      const conv = {
        id: c.id, kind: "whatsapp", team_id: teamId, folder_id: "fld_inbox_open", whatsapp_sender_id: c.sender_id ?? senders()[0]?.id ?? "wa_demo",
        contact_wa_id: c.wa_id, contact_e164: `+${c.wa_id}`, title: c.name, window_expires_at: window,
        created_at: at(-7 * 24 * HOUR), updated_at: last ? at(-last.minutes_ago * MINUTE) : at(-HOUR), last_item_at: last ? at(-last.minutes_ago * MINUTE) : at(-HOUR),
        last_item_kind: last ? "whatsapp_message" : null, last_item_id: last?.id ?? null, last_item: last ? { direction: last.direction, message_type: last.type ?? "text", body: last.body } : null,
      };
      conversations.push(conv);
      for (const m of c.messages) {
        const created = at(-m.minutes_ago * MINUTE);
        messages.push({
          id: m.id, team_id: teamId, sender_id: conv.whatsapp_sender_id, conversation_id: c.id, wamid: `wamid.${m.id}`, context_wamid: null,
          direction: m.direction, sender: m.direction === "inbound" ? "contact" : "user", user_id: m.direction === "inbound" ? null : userId,
          message_type: m.type ?? "text", media_state: null, media: null, body: m.body ?? "", status: m.status ?? (m.direction === "inbound" ? "received" : "sent"),
          error: null, template: m.type === "template" ? { name: "back_in_stock", language: "en_US" } : null, created_at: created, updated_at: created,
        });
      }
    }
    return { conversations, messages, uploads: [], sends: [], reads: [] };
  }

  function reset() {
    state = build();
    files.clear();
    fixtures.whatsappSenders = structuredClone(pristineSenders);
  }
  reset();

  function announce(changes) {
    push({ type: "history_sync_frame", cursor: `whatsapp-${++frames}`, done: true, has_more: false, reset: false, changes });
  }

  // Other areas seed WhatsApp chats too (the inbox's, the threads'): a send, a
  // read report or a reply in one of those follows that chat's own window and rows.
  const chats = () => {
    const own = new Set(state.conversations.map((c) => c.id));
    const others = (deps.conversations?.all() ?? []).filter((c) => c.kind === "whatsapp" && !own.has(c.id));
    return [...state.conversations, ...others];
  };
  const chat = (id) => chats().find((c) => c.id === id) ?? null;
  const rows = () => [...state.messages, ...(deps.whatsappRowSources ?? []).flatMap((source) => source())];
  const conversationFor = (senderId, to) => chats().find((c) => c.whatsapp_sender_id === senderId && digits(c.contact_wa_id) === digits(to)) ?? null;
  const windowOpen = (c) => c.window_expires_at !== null && Date.parse(c.window_expires_at) > now().getTime();

  /** A new message row in a conversation, pushed with the conversation's latest item. */
  function addMessage(conv, fields) {
    const when = stamp();
    const row = {
      id: `wm_${randomUUID().slice(0, 12)}`, team_id: teamId, sender_id: conv.whatsapp_sender_id, conversation_id: conv.id, wamid: `wamid.${randomUUID().slice(0, 12)}`,
      context_wamid: null, media_state: null, media: null, body: "", error: null, template: null, created_at: when, updated_at: when, ...fields,
    };
    state.messages.push(row);
    Object.assign(conv, { last_item_at: when, last_item_kind: "whatsapp_message", last_item_id: row.id, last_item: { direction: row.direction, message_type: row.message_type, body: row.body }, updated_at: when });
    announce([upsert("whatsapp_message", row), upsert("whatsapp_conversation", conv)]);
    return row;
  }

  function outgoing(body, route) {
    const kind = body?.kind;
    const bad = () => ({ error: fail(400, route.errors?.[400] ?? "Bad request", "invalid_request") });
    if (kind === "text") return typeof body.body === "string" && body.body.trim() !== "" ? { message_type: "text", body: body.body } : bad();
    if (MEDIA_KINDS.has(kind)) {
      if (typeof body.file_id !== "string" || body.file_id === "") return bad();
      const upload = state.uploads.find((u) => u.file_id === body.file_id);
      // A sticker goes by the media id of one received earlier: it keeps that file's address.
      const earlier = upload ? null : rows().find((m) => m.media?.id === body.file_id)?.media ?? null;
      const address = upload ? mediaUrl(upload.file_id) : earlier?.url ?? null;
      const media = { id: body.file_id, url: address, content_type: upload?.content_type ?? earlier?.content_type ?? null, name: upload?.filename ?? earlier?.name ?? null, voice: body.voice === true || undefined };
      return { message_type: kind, body: typeof body.caption === "string" ? body.caption : "", media, media_state: "ready" };
    }
    if (kind === "reaction") {
      if (typeof body.message_id !== "string" || typeof body.emoji !== "string") return bad();
      const target = rows().find((m) => m.id === body.message_id);
      if (!target) return bad();
      return { message_type: "reaction", body: "", reaction: { message_wamid: target.wamid, emoji: body.emoji } };
    }
    if (kind === "contacts") {
      const list = body.contacts;
      if (!Array.isArray(list) || list.length === 0 || list.some((c) => typeof c?.name !== "string" || !Array.isArray(c.phones))) return bad();
      return { message_type: "contacts", body: "", contacts: list };
    }
    // The question builder's kinds: reply buttons, a list menu, a link button.
    if (kind === "buttons" || kind === "list" || kind === "link") {
      const { kind: _kind, to: _to, reply_to: _reply, ...interactive } = body;
      return { message_type: "interactive", body: typeof body.body === "string" ? body.body : "", interactive };
    }
    return bad();
  }

  // Another area keeps the delivery-state and inbound control actions; these let them reach this area's rows.
  deps.whatsappRow = (id) => rows().find((m) => m.id === id) ?? null;
  deps.whatsappInbound = (body) => {
    const conv = chat(body.conversation_id) ?? (body.from ? conversationFor(body.sender_id ?? senders()[0]?.id, body.from) : null);
    if (!conv) return { error: "give conversation_id (or from): a WhatsApp conversation of this area" };
    const type = typeof body.message_type === "string" && body.message_type !== "" ? body.message_type : "text";
    const when = stamp();
    const record = {
      id: `wm_${randomUUID().slice(0, 12)}`, team_id: teamId, sender_id: conv.whatsapp_sender_id, conversation_id: conv.id, wamid: `wamid.${randomUUID().slice(0, 12)}`, context_wamid: null,
      direction: "inbound", sender: "contact", user_id: null, message_type: type, body: String(body.body ?? ""), status: "received", error: null, template: null,
      media: body.media ?? null, media_state: body.media ? "ready" : null, ...(body.content ?? {}), created_at: when, updated_at: when,
    };
    state.messages.push(record);
    // A customer's message opens the window for another 24 hours.
    conv.window_expires_at = new Date(now().getTime() + 24 * HOUR).toISOString();
    return { conversation: conv, entity: "whatsapp_message", record, lastItemKind: "whatsapp_message", lastItem: { direction: "inbound", message_type: type, body: record.body } };
  };

  function serveMedia(req, res) {
    const id = new URL(req.url ?? "/", "http://127.0.0.1").searchParams.get("id") ?? "";
    const file = files.get(id);
    if (!file) {
      res.writeHead(404, { "Access-Control-Allow-Origin": "*" });
      return res.end();
    }
    res.writeHead(200, { "Content-Type": file.type, "Content-Length": file.bytes.length, "Access-Control-Allow-Origin": "*", "Cache-Control": "no-store" });
    res.end(file.bytes);
  }

  return {
    reset,
    files: { [MEDIA_PATH]: serveMedia },
    seeds: () => [...state.conversations.map((c) => upsert("whatsapp_conversation", c)), ...state.messages.map((m) => upsert("whatsapp_message", m))],
    control: {
      /** What the area holds: sends (request bodies), uploads (without bytes), read reports, conversations. */
      "GET whatsapp": () => [200, { sends: state.sends, uploads: state.uploads, reads: state.reads, conversations: state.conversations, senders: senders() }],
      /** Moves a conversation's window: {conversation_id, expires_in_ms | null}. */
      "POST whatsapp/window": (body) => {
        const conv = chat(body?.conversation_id);
        if (!conv) return [404, { error: "no such WhatsApp conversation" }];
        conv.window_expires_at = body.expires_in_ms === null ? null : new Date(now().getTime() + Number(body.expires_in_ms)).toISOString();
        announce([upsert("whatsapp_conversation", conv)]);
        return [200, { ok: true, conversation: conv }];
      },
    },
    handlers: {
      sendWhatsappMessage({ body, params, route }) {
        if (!sender(params.sender_id)) return fail(404, route.errors?.[404] ?? "Sender not found", "not_found");
        if (typeof body?.to !== "string" || !/^\+\d{7,15}$/.test(body.to)) return fail(400, route.errors?.[400] ?? "Bad request", "invalid_request");
        const conv = conversationFor(params.sender_id, body.to);
        if (!conv || !windowOpen(conv)) return fail(400, "The 24-hour window is closed; only a template can go", "window_closed");
        const fields = outgoing(body, route);
        if (fields.error) return fields.error;
        state.sends.push(structuredClone(body));
        let context = null;
        if (typeof body.reply_to === "string") context = rows().find((m) => m.id === body.reply_to)?.wamid ?? null;
        const row = addMessage(conv, { direction: "outbound", sender: "user", user_id: userId, status: "sent", context_wamid: context, ...fields });
        return ok({ id: row.id, wamid: row.wamid });
      },
      uploadWhatsappMedia({ body, params, route }) {
        if (!sender(params.sender_id)) return fail(403, route.errors?.[403] ?? "Forbidden", "forbidden");
        const { filename, content_type: contentType, data } = body ?? {};
        if (typeof filename !== "string" || typeof contentType !== "string" || typeof data !== "string" || !BASE64.test(data)) return fail(400, route.errors?.[400] ?? "Bad request", "invalid_request");
        const upload = { file_id: `wf_${randomUUID().slice(0, 12)}`, sender_id: params.sender_id, filename, content_type: contentType, size: Buffer.from(data, "base64").length };
        state.uploads.push(upload);
        files.set(upload.file_id, { type: contentType, bytes: Buffer.from(data, "base64") });
        return ok({ file_id: upload.file_id, content_type: contentType });
      },
      markWhatsappConversationRead({ params, route }) {
        if (!sender(params.sender_id) || chat(params.conversation_id) === null) return fail(403, route.errors?.[403] ?? "Forbidden", "forbidden");
        state.reads.push({ conversation_id: params.conversation_id, at: stamp() });
        return ok({ conversation_id: params.conversation_id });
      },
      renameWhatsappSender({ body, params, route }) {
        const s = sender(params.sender_id);
        // The route documents no refusal of its own; the service fails these as errors.
        if (!s || typeof body?.display_name !== "string") return fail(500, route.errors?.[500] ?? "Internal server error", "invalid_request");
        s.display_name = body.display_name.trim();
        announce([upsert("whatsapp_sender", s)]);
        return ok(s);
      },
      addWhatsappSenderUser({ body, params, route }) {
        const s = sender(params.sender_id);
        const member = (fixtures.teamUsers ?? []).find((u) => u.user_id === body?.user_id);
        if (!s || !member) return fail(500, route.errors?.[500] ?? "Internal server error", "invalid_user");
        s.users ??= [];
        if (!s.users.some((u) => u.user_id === member.user_id)) s.users.push({ user_id: member.user_id, name: member.name ?? null, email: member.email ?? null, profile_photo_url: member.profile_photo_url ?? null });
        announce([upsert("whatsapp_sender", s)]);
        return ok(s);
      },
      removeWhatsappSenderUser({ params, route }) {
        const s = sender(params.sender_id);
        if (!s) return fail(500, route.errors?.[500] ?? "Internal server error", "not_found");
        s.users = (s.users ?? []).filter((u) => u.user_id !== params.user_id);
        announce([upsert("whatsapp_sender", s)]);
        return ok(s);
      },
    },
  };
}
