// The stand-in's comments and activity: two phone conversations of its own
// (a text and a call) with comment threads, assignment events and the three
// kinds of notification, added to a first history sync. Posting a comment,
// marking notifications read and dismissing them change the records, answer
// them and push them to the pages; POST /__control/notify and
// POST /__control/comment bring in a notification or a teammate's comment.
import { randomUUID } from "node:crypto";
import { conversationChange, createConversationList } from "./conversations.mjs";

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload });
const PARENT_TYPES = new Set(["call_log", "sms_message"]);

function seedWorld({ at, teamId, userId, teammateId, numberId, numberE164 }) {
  const margaret = "+15550100208";
  const radia = "+15550100210";
  const text = {
    id: "sms_comments_margaret",
    phone_number_id: numberId,
    user_id: null,
    sender: "contact",
    direction: "inbound",
    from_e164: margaret,
    to_e164: numberE164,
    body: "Could someone send me the updated quote?",
    status: "delivered",
    created_at: at(-50 * MINUTE),
    updated_at: at(-50 * MINUTE),
  };
  const call = {
    id: "call_comments_radia",
    phone_number_id: numberId,
    direction: "inbound",
    from_number: { normal: radia, formatted: radia },
    to_number: { normal: numberE164, formatted: numberE164 },
    duration: 312,
    missed: false,
    is_voicemail: false,
    call_status: "completed",
    ended_at: at(-3 * HOUR + 312_000),
    created_at: at(-3 * HOUR),
    updated_at: at(-3 * HOUR),
  };
  const conversation = (id, contact, when, lastKind, lastId, lastItem, extra = {}) => ({
    id,
    kind: "phone",
    team_id: teamId,
    folder_id: "fld_inbox_open",
    assignee_id: null,
    phone_number_id: numberId,
    contact_e164: contact,
    last_item_at: when,
    last_item_kind: lastKind,
    last_item_id: lastId,
    last_item: lastItem,
    created_at: at(-5 * 24 * HOUR),
    updated_at: when,
    ...extra,
  });
  const conversations = [
    conversation("conv_comments_margaret", margaret, text.created_at, "sms_message", text.id, { direction: "inbound", body: text.body }, { assignee_id: userId }),
    conversation("conv_comments_radia", radia, call.created_at, "call_log", call.id, { kind: "pstn", direction: "inbound", missed: false, is_voicemail: false }),
  ];
  const mention = [{ user_id: userId, name: "Demo User" }];
  const comment = (id, parentType, parentId, author, body, offset, mentions = []) => ({
    id,
    phone_number_id: numberId,
    parent_type: parentType,
    parent_id: parentId,
    parent_comment_id: null,
    user_id: author,
    body,
    resolved_at: null,
    resolved_by: null,
    edited_at: null,
    mentions,
    created_at: at(offset),
    updated_at: at(offset),
  });
  const comments = [
    comment("cmt_comments_quote", "sms_message", text.id, teammateId, "@Demo User can you take this one? She wants the annual plan.", -45 * MINUTE, mention),
    comment("cmt_comments_call_1", "call_log", call.id, userId, "Radia asked about moving to the team plan next month.", -170 * MINUTE),
    comment("cmt_comments_call_2", "call_log", call.id, teammateId, "I sent her the comparison sheet.", -160 * MINUTE),
  ];
  const event = (id, conversationId, type, actor, subject, offset) => ({
    id,
    phone_number_id: numberId,
    whatsapp_sender_id: null,
    conversation_id: conversationId,
    event_type: type,
    actor_user_id: actor,
    subject_user_id: subject,
    target_type: null,
    target_id: null,
    data: {},
    created_at: at(offset),
  });
  const events = [
    event("evt_comments_assign", "conv_comments_margaret", "conversation_assigned", teammateId, userId, -44 * MINUTE),
    event("evt_comments_took", "conv_comments_radia", "conversation_assigned", teammateId, teammateId, -165 * MINUTE),
    event("evt_comments_returned", "conv_comments_radia", "conversation_unassigned", teammateId, teammateId, -150 * MINUTE),
  ];
  const notification = (id, type, extra, offset) => ({
    id,
    type,
    category: type === "assignment" ? "assignments" : "comments",
    priority: "normal",
    actor_kind: "user",
    actor_user_id: teammateId,
    actor_contact_e164: null,
    object_type: "conversation",
    object_id: "conv_comments_margaret",
    target_type: null,
    target_id: null,
    phone_number_id: numberId,
    conversation_id: "conv_comments_margaret",
    data: {},
    group_key: id,
    read_at: null,
    dismissed_at: null,
    created_at: at(offset),
    ...extra,
  });
  const notifications = [
    notification("ntf_comments_mention", "mention", { target_type: "sms_message", target_id: text.id, data: { snippet: comments[0].body, mentions: mention } }, -45 * MINUTE),
    notification("ntf_comments_assignment", "assignment", {}, -44 * MINUTE),
    notification(
      "ntf_comments_reply",
      "comment_reply",
      { object_id: "conv_comments_radia", conversation_id: "conv_comments_radia", target_type: "call_log", target_id: call.id, data: { snippet: comments[2].body, mentions: [] } },
      -160 * MINUTE,
    ),
  ];
  return { messages: [{ entity: "sms_message", record: text }, { entity: "call_log", record: call }], conversations, comments, events, notifications };
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now: () => Date }} deps
 */
export function createCommentsArea({ fixtures, push, at, now, conversations: shared }) {
  const conversations = shared ?? createConversationList();
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  const teammateId = (fixtures.teamUsers ?? []).find((u) => u.user_id !== userId)?.user_id ?? "usr_sam";
  const number = fixtures.account?.phoneNumber ?? {};
  const numberId = number.id ?? "pn_demo";
  const numberE164 = number.phone_number ?? number.e164_number ?? "+15550100100";
  const fresh = () => {
    if (!shared) conversations.clear();
    const made = seedWorld({ at, teamId, userId, teammateId, numberId, numberE164 });
    return { ...made, conversations: made.conversations.map((c) => conversations.seed(c).id) };
  };
  let world = fresh();
  let frames = 0;
  const stamp = () => now().toISOString();

  function announce(changes) {
    push({ type: "history_sync_frame", cursor: `comments-${++frames}`, done: true, has_more: false, reset: false, changes });
  }

  const parentExists = (type, id) =>
    world.messages.some((m) => m.record.id === id && m.entity === type) || (fixtures.callLogs ?? []).some((c) => c.id === id && type === "call_log");

  function addComment({ author, parentType, parentId, body, phoneNumberId = numberId, mentions = [] }) {
    const when = stamp();
    const record = {
      id: `cmt_${randomUUID()}`,
      phone_number_id: phoneNumberId,
      parent_type: parentType,
      parent_id: parentId,
      parent_comment_id: null,
      user_id: author,
      body,
      resolved_at: null,
      resolved_by: null,
      edited_at: null,
      mentions,
      created_at: when,
      updated_at: when,
    };
    world.comments.push(record);
    announce([upsert("comment", record)]);
    return record;
  }

  /** The users a body's tokens name, as the service records them. */
  function mentionsIn(body) {
    const users = fixtures.teamUsers ?? [];
    const ids = [...String(body).matchAll(/@\[user:([^\]]+)\]/g)].map((m) => m[1].toLowerCase());
    return users.filter((u) => ids.includes(String(u.user_id).toLowerCase())).map((u) => ({ user_id: u.user_id, name: u.name ?? u.email }));
  }

  function addNotification(fields) {
    const when = stamp();
    const record = {
      id: `ntf_${randomUUID()}`,
      type: "mention",
      category: "comments",
      priority: "normal",
      actor_kind: "user",
      actor_user_id: teammateId,
      actor_contact_e164: null,
      object_type: "conversation",
      object_id: "conv_comments_margaret",
      target_type: "sms_message",
      target_id: "sms_comments_margaret",
      phone_number_id: numberId,
      conversation_id: "conv_comments_margaret",
      data: {},
      group_key: null,
      read_at: null,
      dismissed_at: null,
      created_at: when,
      ...fields,
    };
    record.group_key ??= record.id;
    world.notifications.push(record);
    announce([upsert("notification", record)]);
    return record;
  }

  const handlers = {
    createComment({ body, params, route }) {
      const parentType = body?.parent_type;
      const parentId = body?.parent_id;
      const text = typeof body?.body === "string" ? body.body.trim() : "";
      if (!text || !PARENT_TYPES.has(parentType) || typeof parentId !== "string") return fail(400, route.errors[400], "invalid_request");
      if (params.phone_number_id !== numberId || !parentExists(parentType, parentId)) return fail(404, route.errors[404], "not_found");
      return ok(addComment({ author: userId, parentType, parentId, body: text, phoneNumberId: params.phone_number_id, mentions: mentionsIn(text) }));
    },
    updateNotification({ body, params }) {
      const record = world.notifications.find((n) => n.id === params.notification_id);
      // The operation has no "not found" answer: a notification that is gone needs nothing.
      if (!record) return ok(null);
      if (body?.read === true) record.read_at ??= stamp();
      if (body?.read === false) record.read_at = null;
      if (body?.dismissed === true) record.dismissed_at ??= stamp();
      announce([upsert("notification", record)]);
      return ok(record);
    },
    markAllRead() {
      const when = stamp();
      const changed = world.notifications.filter((n) => n.read_at === null);
      for (const n of changed) n.read_at = when;
      if (changed.length) announce(changed.map((n) => upsert("notification", n)));
      return ok({ updated: changed.length });
    },
  };

  const control = {
    "POST notify"(body) {
      const allowed = ["type", "actor_kind", "actor_user_id", "actor_contact_e164", "object_type", "object_id", "target_type", "target_id", "phone_number_id", "conversation_id", "data"];
      const fields = {};
      for (const key of allowed) if (body && key in body) fields[key] = body[key];
      return [200, { ok: true, notification: addNotification(fields) }];
    },
    "POST comment"(body) {
      const parentType = body?.parent_type ?? "sms_message";
      const parentId = body?.parent_id ?? "sms_comments_margaret";
      const text = typeof body?.body === "string" ? body.body : "";
      if (!text) return [400, { error: "body is required" }];
      const author = body?.user_id ?? teammateId;
      const mentions = Array.isArray(body?.mentions) ? body.mentions : mentionsIn(text);
      const comment = addComment({ author, parentType, parentId, body: text, mentions });
      return [200, { ok: true, comment }];
    },
  };

  return {
    handlers,
    control,
    seeds: () => [
      ...world.messages.map((m) => upsert(m.entity, m.record)),
      ...world.conversations.map(conversations.find).filter(Boolean).map(conversationChange),
      ...world.comments.map((c) => upsert("comment", c)),
      ...world.events.map((e) => upsert("conversation_event", e)),
      ...world.notifications.map((n) => upsert("notification", n)),
    ],
    reset: () => {
      world = fresh();
    },
  };
}
