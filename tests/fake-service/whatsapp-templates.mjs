// The stand-in's WhatsApp templates: a sender's templates across categories,
// statuses and two languages in a first sync and on the list route, template
// sends stored and pushed to the pages live, conversations whose window is
// closed or never opened, and a second sender with no templates synced whose
// list Meta does not answer.
import { randomUUID } from "node:crypto";

const E164 = /^\+[1-9]\d{6,14}$/;
const MINUTE = 60_000;

const ok = (data) => [200, { success: true, data }];
const fail = (status, text, code) => [status, { success: false, message: text, errors: [{ code, title: text, detail: text }] }];
const upsert = (entity, payload) => ({ entity, change_type: "upsert", entity_id: payload.id, payload: structuredClone(payload) });

/** The body with each "{{key}}" replaced by the value of that gap. */
function filled(body, gaps, values) {
  return body.replace(/\{\{\s*([^}]+?)\s*\}\}/g, (whole, key) => {
    const index = gaps.findIndex((g) => g.key === key);
    return index >= 0 && typeof values[index] === "string" ? values[index] : whole;
  });
}

/**
 * @param {{ fixtures: any, push: (message: any) => void, at: (offsetMs: number) => string, now?: () => Date }} deps
 */
export function createWhatsappTemplatesArea({ fixtures, push, at, now = () => new Date() }) {
  const seed = fixtures.whatsappTemplates ?? {};
  const teamId = fixtures.account?.team?.id ?? "team_demo";
  const userId = fixtures.account?.user?.id ?? "usr_demo";
  const state = { messages: [], conversations: [], frames: 0 };

  const templates = () => (seed.templates ?? []).map((t) => ({ sender_id: seed.sender_id, variables: (t.gaps ?? []).length, unsupported: null, ...t }));
  const unsynced = seed.unsynced_sender ?? null;

  function conversationRows() {
    return (seed.conversations ?? []).map((c) => ({
      id: c.id,
      kind: "whatsapp",
      team_id: teamId,
      // The inbox area's "Open" folder.
      folder_id: "fld_inbox_open",
      whatsapp_sender_id: c.sender,
      contact_wa_id: c.wa_id,
      contact_e164: c.wa_id.startsWith("+") ? c.wa_id : `+${c.wa_id}`,
      title: c.title,
      // A closed window ended a day after the customer last wrote; "never" had none.
      window_expires_at: c.window === "closed" ? at(-(c.minutes_ago - 24 * 60) * MINUTE) : null,
      last_item_at: at(-c.minutes_ago * MINUTE),
      created_at: at(-(c.minutes_ago + 60) * MINUTE),
      updated_at: at(-c.minutes_ago * MINUTE),
    }));
  }

  function messageRow({ id, conversation, senderId, body, template, status, created }) {
    return {
      id,
      team_id: teamId,
      sender_id: senderId,
      conversation_id: conversation,
      wamid: `wamid.${id}`,
      direction: "outbound",
      sender: "user",
      user_id: userId,
      message_type: "template",
      body,
      status,
      template,
      error: null,
      created_at: created,
      updated_at: created,
    };
  }

  function reset() {
    state.conversations = conversationRows();
    state.messages = (seed.sent ?? []).map((m) =>
      messageRow({ id: m.id, conversation: m.conversation, senderId: seed.sender_id, body: m.body, template: m.template, status: m.status ?? "sent", created: at(-m.minutes_ago * MINUTE) }),
    );
  }
  reset();

  function announce(changes) {
    push({ type: "history_sync_frame", cursor: `wa-templates-${++state.frames}`, done: true, has_more: false, reset: false, changes });
  }

  return {
    reset,
    seeds: () => [
      ...(unsynced ? [upsert("whatsapp_sender", unsynced)] : []),
      ...templates().map((t) => upsert("whatsapp_template", t)),
      ...state.conversations.map((c) => upsert("whatsapp_conversation", c)),
      ...state.messages.map((m) => upsert("whatsapp_message", m)),
    ],
    control: {
      // What the area holds: the template messages sent and the conversations.
      "GET whatsapp-templates": () => [200, { messages: state.messages, conversations: state.conversations }],
    },
    handlers: {
      listWhatsappTemplates({ params }) {
        if (params.sender_id === seed.sender_id) return ok(templates());
        // Meta does not answer for the sender without synced templates (nor for unknown ones).
        return fail(500, "Meta didn't answer", "upstream_unavailable");
      },
      sendWhatsappTemplateMessage({ body, params, route }) {
        const template = templates().find((t) => t.id === params.template_id && t.sender_id === params.sender_id);
        if (!template) return fail(400, route.errors?.[400] ?? "That template could not be sent", "unknown_template");
        const to = typeof body?.to === "string" ? body.to : "";
        const variables = body?.variables;
        const gaps = template.gaps ?? [];
        const mediaHeader = template.header && template.header.kind !== "text";
        if (
          !template.sendable ||
          !E164.test(to) ||
          !Array.isArray(variables) ||
          variables.length !== gaps.length ||
          variables.some((v) => typeof v !== "string" || v.trim() === "") ||
          (mediaHeader && typeof body?.header_file_id !== "string")
        ) {
          return fail(400, route.errors?.[400] ?? "That template could not be sent", "invalid_request");
        }
        const waId = to.slice(1);
        const conversation = state.conversations.find((c) => c.whatsapp_sender_id === params.sender_id && c.contact_wa_id.replace(/^\+/, "") === waId);
        const created = now().toISOString();
        const message = messageRow({
          id: `wm_tpl_${randomUUID().slice(0, 12)}`,
          conversation: conversation?.id ?? null,
          senderId: params.sender_id,
          body: filled(template.body, gaps, variables),
          template: {
            templateId: template.id,
            name: template.name,
            language: template.language,
            variables,
            headerText: typeof body.header_text === "string" ? body.header_text : null,
            headerFileId: typeof body.header_file_id === "string" ? body.header_file_id : null,
            buttonUrlSuffix: typeof body.button_url_suffix === "string" ? body.button_url_suffix : null,
          },
          status: "sent",
          created,
        });
        state.messages.push(message);
        const changes = [upsert("whatsapp_message", message)];
        if (conversation) {
          Object.assign(conversation, { last_item_at: created, last_item_kind: "whatsapp_message", last_item_id: message.id, last_item: { body: message.body, direction: "outbound", message_type: "template" }, updated_at: created });
          changes.push(upsert("whatsapp_conversation", conversation));
        }
        announce(changes);
        return ok(message);
      },
    },
  };
}
