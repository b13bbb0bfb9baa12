// The stand-in's composer and snippets: texts (with uploaded pictures) and
// teammate chat messages are stored, answered, and sent to the pages as live
// history-sync frames, the way the service's sync brings them; snippets are
// kept in the fixtures' list and seeded into a first sync.
import { randomUUID } from "node:crypto";
import { conversationChange, createConversationList } from "./conversations.mjs";

const E164 = /^\+[1-9]\d{6,14}$/;
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;
const VISIBILITIES = new Set(["personal", "team"]);

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const upsert = (entity, payload, entityId = payload.id) => ({ entity, change_type: "upsert", entity_id: entityId, payload });
const text = (value) => (typeof value === "string" ? value : null);

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date }} deps
 */
export function createComposerArea({ fixtures, push, at, now = () => new Date(), conversations: shared }) {
  const conversations = shared ?? createConversationList();
  const seed = fixtures.composer ?? {};
  fixtures.snippets ??= [];
  const pristineSnippets = structuredClone(fixtures.snippets);
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  // conversations: the ids this area seeded or started, looked up in the shared list.
  const state = { media: [], texts: [], chats: [], conversations: [], frames: 0 };

  const stamp = () => now().toISOString();
  const numbers = () => (fixtures.phoneNumbers ?? [fixtures.account?.phoneNumber]).map((n) => (typeof n === "string" ? fixtures.account?.phoneNumber : n)).filter(Boolean);
  const numberById = (id) => numbers().find((n) => n.id === id) ?? null;
  const memberIds = () => (fixtures.teamUsers ?? []).map((m) => m.user_id);

  function seededConversations() {
    return (seed.conversations ?? []).map((c) => ({ team_id: teamId, folder_id: "inbox", created_at: at(-86_400_000), updated_at: at(-3_600_000), last_item_at: at(-3_600_000), ...c }));
  }

  function reset() {
    state.media = [];
    state.texts = [];
    state.chats = [];
    if (!shared) conversations.clear();
    state.conversations = seededConversations().map((c) => conversations.seed(c).id);
    fixtures.snippets.splice(0, fixtures.snippets.length, ...structuredClone(pristineSnippets));
  }
  reset();

  function announce(changes) {
    push({ type: "history_sync_frame", cursor: `composer-${++state.frames}`, done: true, has_more: false, reset: false, changes });
  }

  function phoneConversation(number, to, lastItem) {
    let conv = conversations.findPhone(number.id, to);
    if (!conv) {
      conv = conversations.add({ id: `conv_composer_${randomUUID().slice(0, 8)}`, kind: "phone", team_id: teamId, folder_id: "fld_inbox_open", assignee_id: null, phone_number_id: number.id, contact_e164: to, created_at: stamp() });
      state.conversations.push(conv.id);
    }
    Object.assign(conv, { last_item_at: lastItem.created_at, last_item_kind: "sms_message", last_item_id: lastItem.id, last_item: { body: lastItem.body, direction: "outbound" }, updated_at: lastItem.created_at });
    return conv;
  }

  function teamConversation(otherId, lastItem) {
    const key = [userId, otherId].sort().join(":");
    let conv = conversations.findDirect(key);
    if (!conv) {
      conv = conversations.add({ id: `conv_composer_${randomUUID().slice(0, 8)}`, kind: "team", team_id: teamId, folder_id: "fld_inbox_open", direct_key: key, is_group: false, member_ids: [userId, otherId].sort(), created_at: stamp() });
      state.conversations.push(conv.id);
    }
    Object.assign(conv, { last_item_at: lastItem.created_at, last_item_kind: "chat_message", last_item_id: lastItem.id, last_item: { body: lastItem.body, sender_user_id: lastItem.sender_user_id }, updated_at: lastItem.created_at });
    return conv;
  }

  function snippetFields(body, route, partial) {
    if (!body || typeof body !== "object") return { error: fail(400, route.errors[400] ?? "Bad request", "invalid_request") };
    const out = {};
    for (const key of ["name", "body"]) {
      if (key in body || !partial) {
        if (typeof body[key] !== "string" || body[key].trim() === "") return { error: fail(400, route.errors[400] ?? "Bad request", "invalid_request") };
        out[key] = body[key].trim();
      }
    }
    if ("visibility" in body || !partial) {
      if (!VISIBILITIES.has(body.visibility ?? "team")) return { error: fail(400, route.errors[400] ?? "Bad request", "invalid_request") };
      out.visibility = body.visibility ?? "team";
    }
    if ("number_ids" in body || !partial) {
      const ids = body.number_ids ?? [];
      if (!Array.isArray(ids) || ids.some((id) => !numberById(id))) return { error: fail(400, route.errors[400] ?? "Bad request", "invalid_request") };
      out.number_ids = ids;
    }
    return { fields: out };
  }

  const findSnippet = (id) => fixtures.snippets.find((s) => s.id === id) ?? null;

  return {
    reset,
    seeds: () => [
      ...state.conversations.map(conversations.find).filter(Boolean).map(conversationChange),
      ...fixtures.snippets.map((s) => upsert("snippet", s)),
    ],
    control: {
      // What the area holds: uploads (without their bytes), texts, chat messages and conversations.
      "GET composer": () => [200, { media: state.media, texts: state.texts, chats: state.chats, conversations: state.conversations.map(conversations.find).filter(Boolean), snippets: fixtures.snippets }],
    },
    handlers: {
      uploadSmsMedia({ body, params, route }) {
        if (!numberById(params.phone_number_id)) return fail(404, route.errors[404], "not_found");
        const filename = text(body?.filename);
        const contentType = text(body?.content_type);
        const data = text(body?.data);
        if (!filename || !contentType || data === null || !BASE64.test(data)) return fail(400, route.errors[400], "invalid_request");
        const size = Buffer.from(data, "base64").length;
        const media = { team_file_id: `tf_${randomUUID().slice(0, 12)}`, phone_number_id: params.phone_number_id, filename, content_type: contentType, size };
        state.media.push(media);
        return ok({ team_file_id: media.team_file_id, url: `https://media.quillmere.test/${media.team_file_id}/${encodeURIComponent(filename)}`, content_type: contentType, size });
      },
      sendSmsMessage({ body, params, route }) {
        const number = numberById(params.phone_number_id);
        if (!number) return fail(404, route.errors[404], "not_found");
        const to = text(body?.to);
        const message = text(body?.body) ?? "";
        const mediaIds = body?.media_ids ?? [];
        if (!to || !E164.test(to) || !Array.isArray(mediaIds)) return fail(400, route.errors[400], "invalid_request");
        const media = mediaIds.map((id) => state.media.find((m) => m.team_file_id === id && m.phone_number_id === number.id));
        if (media.some((m) => !m) || (message.trim() === "" && media.length === 0)) return fail(400, route.errors[400], "invalid_request");
        const created = stamp();
        const sms = {
          id: `sms_${randomUUID().slice(0, 12)}`,
          team_id: teamId,
          phone_number_id: number.id,
          user_id: userId,
          sender: "user",
          direction: "outbound",
          from_e164: number.e164_number ?? number.phone_number,
          to_e164: to,
          body: message,
          status: "sent",
          media: media.map((m) => ({ id: m.team_file_id, url: `https://media.quillmere.test/${m.team_file_id}/${encodeURIComponent(m.filename)}`, content_type: m.content_type })),
          created_at: created,
          updated_at: created,
        };
        state.texts.push(sms);
        const conv = phoneConversation(number, to, sms);
        announce([upsert("sms_message", sms), conversationChange(conv)]);
        return ok(sms);
      },
      sendMessage({ body, route }) {
        const to = text(body?.to_user_id);
        const message = text(body?.body);
        if (!to || message === null || message.trim() === "") return fail(400, route.errors[400], "invalid_request");
        if (to === userId || !memberIds().includes(to)) return fail(404, route.errors[404], "not_found");
        const created = stamp();
        const chat = { id: `cm_${randomUUID().slice(0, 12)}`, conversation_id: "", sender_user_id: userId, message_type: "text", body: message, created_at: created };
        const conv = teamConversation(to, chat);
        chat.conversation_id = conv.id;
        state.chats.push(chat);
        announce([conversationChange(conv), upsert("chat_message", chat)]);
        return ok(chat);
      },
      listSnippets({ url }) {
        const numberId = url.searchParams.get("phone_number_id");
        return ok(fixtures.snippets.filter((s) => !numberId || s.number_ids.length === 0 || s.number_ids.includes(numberId)));
      },
      createSnippet({ body, route }) {
        const { fields, error } = snippetFields(body, route, false);
        if (error) return error;
        const created = stamp();
        const snippet = { id: `snip_${randomUUID().slice(0, 12)}`, team_id: teamId, owner_id: userId, ...fields, created_at: created, updated_at: created };
        fixtures.snippets.push(snippet);
        announce([upsert("snippet", snippet)]);
        return ok(snippet);
      },
      updateSnippet({ body, params, route }) {
        const snippet = findSnippet(params.snippet_id);
        if (!snippet) return fail(404, route.errors[404], "not_found");
        const { fields, error } = snippetFields(body, route, true);
        if (error) return error;
        Object.assign(snippet, fields, { updated_at: stamp() });
        announce([upsert("snippet", snippet)]);
        return ok(snippet);
      },
      deleteSnippet({ params, route }) {
        const snippet = findSnippet(params.snippet_id);
        if (!snippet) return fail(404, route.errors[404], "not_found");
        fixtures.snippets.splice(fixtures.snippets.indexOf(snippet), 1);
        announce([{ entity: "snippet", change_type: "delete", entity_id: snippet.id, payload: { id: snippet.id, team_id: teamId } }]);
        return ok({ id: snippet.id });
      },
    },
  };
}
