// A conversation's latest item as its list row shows it: the preview line and
// the activity (what kind of thing happened last, and when).
import { assignmentSentence } from "../../../lib/assignment/assignmentSentence";
import { mentionText, recordedMentionNames } from "./mentions";
import { whatsappTypeLabel } from "../../../lib/whatsapp";

export type LastActivity =
  | { kind: "call"; direction: "incoming" | "outgoing"; at: string; missed: boolean; isVoicemail: boolean }
  | { kind: "sms"; direction: "incoming" | "outgoing"; at: string }
  | { kind: "event"; at: string };

export interface CommentTip {
  actor: string;
  body: string;
  mentions: unknown[];
}

export interface Preview {
  preview: string;
  activity: LastActivity;
  commentTip: CommentTip | null;
}

export interface PreviewInput {
  lastItemKind: string | null;
  lastItem: Record<string, unknown> | null;
  lastItemAt: string;
}

export interface PreviewContext {
  viewerId: string | null;
  /** A teammate's display name, or null when unknown. */
  nameOf: (userId: string) => string | null;
}

const str = (v: unknown): string => (typeof v === "string" ? v : "");
const parentWord = (parentType: unknown) => (parentType === "call_log" ? "call" : parentType === "comment" ? "comment" : "message");

function who(userId: unknown, context: PreviewContext): string {
  if (typeof userId !== "string" || userId === "") return "A teammate";
  if (userId === context.viewerId) return "You";
  return context.nameOf(userId) ?? "A teammate";
}

export function previewOf(input: PreviewInput, context: PreviewContext): Preview {
  const item = input.lastItem ?? {};
  const at = input.lastItemAt;
  const event: LastActivity = { kind: "event", at };
  switch (input.lastItemKind) {
    case "call_log": {
      const internal = item.kind === "internal";
      const toUser = (item.to_user as { id?: unknown } | null | undefined)?.id;
      const outgoing = internal ? toUser !== context.viewerId : item.direction === "outbound";
      const missed = item.missed === true;
      const isVoicemail = item.is_voicemail === true;
      const preview = isVoicemail ? "Voicemail" : missed ? "Missed call" : outgoing ? "Outgoing call" : "Incoming call";
      return { preview, activity: { kind: "call", direction: outgoing ? "outgoing" : "incoming", at, missed, isVoicemail }, commentTip: null };
    }
    case "sms_message":
    case "whatsapp_message":
    case "chat_message": {
      const outgoing = input.lastItemKind === "chat_message" ? context.viewerId !== null && item.sender_user_id === context.viewerId : item.direction === "outbound";
      let body = str(item.body).trim();
      if (body === "" && input.lastItemKind === "whatsapp_message") body = whatsappTypeLabel(str(item.message_type) || "text") ?? "A message";
      return { preview: outgoing ? `You: ${body}` : body, activity: { kind: "sms", direction: outgoing ? "outgoing" : "incoming", at }, commentTip: null };
    }
    case "reaction":
      return { preview: `${who(item.user_id, context)} reacted "${str(item.emoji)}" to a ${parentWord(item.parent_type)}`, activity: event, commentTip: null };
    case "comment": {
      const actor = who(item.user_id, context);
      const body = str(item.body).trim();
      if (body === "") return { preview: `${actor} commented on a ${parentWord(item.parent_type)}`, activity: event, commentTip: null };
      const mentions = Array.isArray(item.mentions) ? item.mentions : [];
      const shown = mentionText(body, { viewerId: context.viewerId, names: context.nameOf, recorded: recordedMentionNames(mentions) });
      return { preview: `${actor} commented "${shown}"`, activity: event, commentTip: { actor, body: shown, mentions } };
    }
    case "assignment": {
      const eventType = str(item.event_type);
      const preview = eventType
        ? assignmentSentence(
            { eventType, actorUserId: str(item.actor_user_id), subjectUserId: str(item.subject_user_id) },
            context.viewerId,
            context.nameOf,
          ).text
        : "";
      return { preview, activity: event, commentTip: null };
    }
    default:
      return { preview: "", activity: event, commentTip: null };
  }
}
