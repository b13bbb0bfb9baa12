// The stand-in's inbox: folders, phone, WhatsApp and team conversations with
// their latest items, added to a first history sync; moving and assigning
// change the records, answer them and push them to the pages; and
// POST /__control/inbound brings in a text, call or chat message as if a
// contact or teammate sent it.
import { randomUUID } from "node:crypto";
import { conversationChange, createConversationList } from "./conversations.mjs";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });

function seedWorld({ at, teamId, userId, numberId, numberE164, senderId }) {
  const folders = [
    { id: "fld_inbox_open", team_id: teamId, name: "Open", slug: "open", is_system: true, position: 0, created_at: at(-30 * 24 * HOUR), updated_at: at(-30 * 24 * HOUR) },
    { id: "fld_inbox_done", team_id: teamId, name: "Done", slug: "done", is_system: true, position: 1, created_at: at(-30 * 24 * HOUR), updated_at: at(-30 * 24 * HOUR) },
    { id: "fld_inbox_followup", team_id: teamId, name: "Follow up", slug: null, is_system: false, position: 2, created_at: at(-10 * 24 * HOUR), updated_at: at(-10 * 24 * HOUR) },
  ];
  const messages = [];
  const conversations = [];
  const phone = (id, contact, offset, item, extra = {}) => {
    const when = at(offset);
    const record = { ...item.record, created_at: when, updated_at: when };
    messages.push({ entity: item.entity, record });
    conversations.push({
      id,
      kind: "phone",
      team_id: teamId,
      folder_id: "fld_inbox_open",
      assignee_id: null,
      phone_number_id: numberId,
      contact_e164: contact,
      last_item_at: when,
      last_item_kind: item.kind,
      last_item_id: record.id,
      last_item: item.lastItem,
      created_at: at(offset - 24 * HOUR),
      updated_at: when,
      ...extra,
    });
  };
  const text = (id, contact, direction, body) => ({
    entity: "sms_message",
    kind: "sms_message",
    record: {
      id,
      phone_number_id: numberId,
      user_id: direction === "outbound" ? userId : null,
      sender: direction === "outbound" ? "user" : "contact",
      direction,
      from_e164: direction === "outbound" ? numberE164 : contact,
      to_e164: direction === "outbound" ? contact : numberE164,
      body,
      status: "delivered",
    },
    lastItem: { direction, body },
  });
  const call = (id, contact, direction, { missed = false, voicemail = false } = {}) => ({
    entity: "call_log",
    kind: "call_log",
    record: {
      id,
      phone_number_id: numberId,
      direction,
      from_number: { normal: direction === "outbound" ? numberE164 : contact, formatted: direction === "outbound" ? numberE164 : contact },
      to_number: { normal: direction === "outbound" ? contact : numberE164, formatted: direction === "outbound" ? contact : numberE164 },
      duration: missed ? 0 : 184,
      missed,
      is_voicemail: voicemail,
      call_status: missed ? "missed" : "completed",
      ended_at: "2000-01-01T00:00:00.000Z",
    },
    lastItem: { kind: "pstn", direction, missed, is_voicemail: voicemail },
  });
  // Ada's conversation is also the threads area's and the composer's.
  phone("conv_ada", "+15550100201", -4 * MINUTE, text("sms_inbox_ada", "+15550100201", "inbound", "See you at three 👋"));
  phone("conv_inbox_alan", "+15550100202", -35 * MINUTE, call("call_inbox_alan", "+15550100202", "inbound", { missed: true }));
  phone("conv_inbox_grace", "+15550100203", -2 * HOUR, text("sms_inbox_grace", "+15550100203", "outbound", "  Sent the contract over  "), {
    assignee_id: "usr_sam",
  });
  phone("conv_inbox_katherine", "+15550100204", -5 * HOUR, call("call_inbox_katherine", "+15550100204", "outbound"), { assignee_id: userId });
  phone("conv_inbox_unknown", "+15550109999", -26 * HOUR, call("call_inbox_unknown", "+15550109999", "inbound", { voicemail: true, missed: true }));
  phone("conv_inbox_barbara", "+15550100206", -3 * 24 * HOUR, text("sms_inbox_barbara", "+15550100206", "inbound", "Thanks, all sorted."), {
    folder_id: "fld_inbox_done",
  });
  phone("conv_inbox_donald", "+15550100207", -4 * 24 * HOUR, text("sms_inbox_donald", "+15550100207", "inbound", "Can we move this to next week?"), {
    folder_id: "fld_inbox_followup",
  });

  // A WhatsApp chat with its latest message as a row of its own, so its thread shows what its list row shows.
  const whatsappRows = [];
  const whatsapp = (id, waId, offset, item, extra = {}) => {
    const when = at(offset);
    const messageId = `wam_${id}`;
    const inbound = item.direction === "inbound";
    const record = {
      id: messageId,
      team_id: teamId,
      sender_id: senderId,
      conversation_id: id,
      wamid: `wamid.${messageId}`,
      context_wamid: null,
      direction: item.direction,
      sender: inbound ? "contact" : "user",
      user_id: inbound ? null : userId,
      message_type: item.message_type,
      // A picture is the threads area's photo; its address is known once the service listens.
      media: item.message_type === "image" ? { id: `media_${messageId}`, path: "/__threads/media/photo.svg", content_type: "image/jpeg", name: "photo.jpg" } : null,
      media_state: item.message_type === "image" ? "ready" : null,
      body: item.body,
      status: inbound ? "received" : "sent",
      error: null,
      template: null,
      created_at: when,
      updated_at: when,
    };
    messages.push({ entity: "whatsapp_message", record });
    whatsappRows.push(record);
    conversations.push({
      id,
      kind: "whatsapp",
      team_id: teamId,
      folder_id: "fld_inbox_open",
      assignee_id: null,
      whatsapp_sender_id: senderId,
      contact_wa_id: waId,
      // A customer's message keeps the window open for a day after it.
      window_expires_at: at(offset + 24 * HOUR),
      last_item_at: when,
      last_item_kind: "whatsapp_message",
      last_item_id: messageId,
      last_item: item,
      created_at: at(offset - HOUR),
      updated_at: when,
      ...extra,
    });
  };
  whatsapp("conv_inbox_wa_margaret", "15550100208", -12 * MINUTE, { direction: "inbound", message_type: "text", body: "Is the order ready?" });
  whatsapp("conv_inbox_wa_tim", "442079460958", -6 * HOUR, { direction: "inbound", message_type: "image", body: "" }, { assignee_id: userId });

  const team = (id, members, offset, item, extra = {}) => {
    const when = at(offset);
    conversations.push({
      id,
      kind: "team",
      team_id: teamId,
      folder_id: "fld_inbox_open",
      assignee_id: null,
      member_ids: members,
      is_group: false,
      title: null,
      last_item_at: when,
      last_item_kind: "chat_message",
      last_item_id: `chm_${id}`,
      last_item: item,
      created_at: at(offset - HOUR),
      updated_at: when,
      ...extra,
    });
  };
  // The direct chat with Sam is also the threads area's and the composer's.
  team("conv_team_sam", [userId, "usr_sam"], -20 * MINUTE, { sender_user_id: "usr_sam", body: "Can you take the Alan call?" });
  team("conv_inbox_team_launch", [userId, "usr_sam"], -3 * HOUR, { sender_user_id: userId, body: "Launch notes are in the doc" }, { is_group: true, title: "Launch crew" });
  return { folders, conversations, messages, whatsappRows };
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date }} deps
 */
export function createInboxArea(deps) {
  const { fixtures, push, at, now = () => new Date(), conversations: shared } = deps;
  const conversations = shared ?? createConversationList();
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  const number = fixtures.account?.phoneNumber ?? {};
  const numberId = number.id ?? "pn_demo";
  const numberE164 = number.e164_number ?? number.phone_number ?? "+15550100100";
  const senderId = fixtures.whatsappSenders?.[0]?.id ?? "wa_demo";
  let world;
  let seeded = [];
  let frames = 0;
  const reset = () => {
    if (!shared) conversations.clear();
    world = seedWorld({ at, teamId, userId, numberId, numberE164, senderId });
    seeded = world.conversations.map((c) => conversations.seed(c).id);
  };
  reset();
  // The WhatsApp area answers sends, replies and reactions in these chats too: it reads their rows here.
  (deps.whatsappRowSources ??= []).push(() => world.whatsappRows);
  // A media path becomes an address of the running service.
  const withAddress = (record) => {
    if (!record.media?.path) return record;
    const { path, ...media } = record.media;
    record.media = { ...media, url: `${deps.url?.() ?? "http://127.0.0.1"}${path}` };
    return record;
  };

  const stamp = () => now().toISOString();
  const find = (id) => conversations.find(id);
  const folderExists = (id) => world.folders.some((f) => f.id === id);
  const teammates = () => new Set((fixtures.teamUsers ?? []).map((u) => u.user_id));

  function announce(changes) {
    if (changes.length === 0) return;
    push({ type: "history_sync_frame", cursor: `inbox-${++frames}`, done: true, has_more: false, reset: false, changes });
  }
  function move(ids, folderId, route) {
    if (!Array.isArray(ids) || ids.length === 0 || typeof folderId !== "string") return fail(400, route.errors[400], "invalid_request");
    if (!folderExists(folderId)) return fail(404, "Folder not found", "not_found");
    const found = ids.map(find);
    if (found.some((c) => c === null)) return fail(404, route.errors[404], "not_found");
    for (const c of found) Object.assign(c, { folder_id: folderId, updated_at: stamp() });
    announce(found.map(conversationChange));
    return found;
  }

  function assign(ids, assigneeId, route) {
    if (!Array.isArray(ids) || ids.length === 0 || (assigneeId !== null && typeof assigneeId !== "string")) return fail(400, route.errors[400], "invalid_request");
    if (assigneeId !== null && !teammates().has(assigneeId)) return fail(400, "That teammate cannot be assigned", "invalid_assignee");
    const found = ids.map(find);
    if (found.some((c) => c === null || c.kind === "team")) return fail(404, route.errors[404], "not_found");
    for (const c of found) Object.assign(c, { assignee_id: assigneeId, updated_at: stamp() });
    announce(found.map(conversationChange));
    return found;
  }

  const answered = (result, one) => (Array.isArray(result) && typeof result[0] === "number" ? result : ok(one ? result[0] : result));

  // Kinds of inbound item; each makes the item's record and the conversation's latest item.
  const INBOUND = {
    text(body) {
      const from = body.from;
      if (typeof from !== "string" || !/^\+[1-9]\d{6,14}$/.test(from)) return { error: "give from: the contact's E.164 number" };
      const id = `sms_${randomUUID()}`;
      const when = stamp();
      const record = { id, phone_number_id: numberId, user_id: null, sender: "contact", direction: "inbound", from_e164: from, to_e164: numberE164, body: String(body.body ?? ""), status: "received", created_at: when, updated_at: when };
      return { kind: "phone", entity: "sms_message", record, contact: from, lastItemKind: "sms_message", lastItem: { direction: "inbound", body: record.body } };
    },
    call(body) {
      const from = body.from;
      if (typeof from !== "string" || !/^\+[1-9]\d{6,14}$/.test(from)) return { error: "give from: the contact's E.164 number" };
      const id = `call_${randomUUID()}`;
      const when = stamp();
      const missed = body.missed !== false;
      const record = {
        id,
        phone_number_id: numberId,
        direction: "inbound",
        from_number: { normal: from, formatted: from },
        to_number: { normal: numberE164, formatted: numberE164 },
        duration: 0,
        missed,
        is_voicemail: body.voicemail === true,
        call_status: missed ? "missed" : "completed",
        ended_at: when,
        created_at: when,
        updated_at: when,
      };
      return { kind: "phone", entity: "call_log", record, contact: from, lastItemKind: "call_log", lastItem: { kind: "pstn", direction: "inbound", missed, is_voicemail: record.is_voicemail } };
    },
    chat(body) {
      const conversation = find(body.conversation_id);
      if (!conversation || conversation.kind !== "team") return { error: "give conversation_id: a team conversation" };
      const sender = typeof body.from === "string" ? body.from : conversation.member_ids.find((m) => m !== userId);
      const when = stamp();
      const record = { id: `chm_${randomUUID()}`, conversation_id: conversation.id, sender_user_id: sender, message_type: "text", body: String(body.body ?? ""), created_at: when };
      return { kind: "team", conversation, entity: "chat_message", record, lastItemKind: "chat_message", lastItem: { sender_user_id: sender, body: record.body } };
    },
  };

  return {
    seeds: () => [
      ...world.folders.map((f) => upsert("conversation_folder", f)),
      ...world.messages.map((m) => upsert(m.entity, withAddress(m.record))),
      ...seeded.map(find).filter(Boolean).map(conversationChange),
    ],
    reset,
    handlers: {
      moveConversation: ({ params, body, route }) => answered(move([params.conversation_id], body?.folder_id, route), true),
      moveConversations: ({ body, route }) => answered(move(body?.conversation_ids, body?.folder_id, route), false),
      assignConversation: ({ params, body, route }) => answered(assign([params.conversation_id], body?.assignee_id ?? null, route), true),
      assignConversations: ({ body, route }) => answered(assign(body?.conversation_ids, body?.assignee_id ?? null, route), false),
    },
    /** Other areas add kinds (a comment, a WhatsApp message) to this table. */
    inboundKinds: INBOUND,
    control: {
      "POST inbound": (body) => {
        // WhatsApp messages are made by the area that keeps WhatsApp conversations.
        const make = INBOUND[body?.kind] ?? (body?.kind === "whatsapp" ? deps.whatsappInbound : undefined);
        if (!make) return [400, { error: `kind is one of ${Object.keys(INBOUND).join(", ")}` }];
        const item = make(body);
        if (item.error) return [400, { error: item.error }];
        let conversation = item.conversation ?? conversations.findPhone(numberId, item.contact);
        if (!conversation) {
          conversation = conversations.add({ id: `conv_inbox_${randomUUID()}`, kind: "phone", team_id: teamId, folder_id: "fld_inbox_open", assignee_id: null, phone_number_id: numberId, contact_e164: item.contact, created_at: item.record.created_at });
        }
        Object.assign(conversation, {
          last_item_at: item.record.created_at,
          last_item_kind: item.lastItemKind,
          last_item_id: item.record.id,
          last_item: item.lastItem,
          updated_at: item.record.created_at,
        });
        announce([upsert(item.entity, item.record), conversationChange(conversation)]);
        return [200, { ok: true, conversation_id: conversation.id, item_id: item.record.id }];
      },
    },
  };
}
