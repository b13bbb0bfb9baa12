// Reply, React and Retry on a WhatsApp message.
import { own } from "../../../lib/lookup";
import { error as errorToast } from "../../../ui/foundations/toastStore";
import { replyStore } from "../model/replyStore";
import { beginRetry, finishRetry, isRetrying } from "../model/retryStore";
import { sendWhatsapp } from "./send";

/** What the actions need of a message. */
export interface ActionMessage {
  serverId: string;
  body: string;
  messageType: string;
  direction: "incoming" | "outgoing";
  ourReaction: string | null;
  template: unknown;
}

/** Sends a failed template message again with its stored fill; true when it went. */
export type TemplateRetry = (senderId: string, to: string, message: ActionMessage) => Promise<boolean>;

let templateRetry: TemplateRetry | null = null;

/** The template screens register how a failed template goes again. */
export function registerTemplateRetry(retry: TemplateRetry | null): void {
  templateRetry = retry;
}

const TYPE_LINES: Record<string, string> = { image: "Photo", video: "Video", audio: "Voice note", document: "Document", sticker: "Sticker", contacts: "Contact", location: "Location", template: "Template" };

export interface WhatsappThreadInfo {
  conversationId: string;
  senderId: string | null;
  to: string | null;
  contactName: string | null;
}

export function whatsappActions(info: WhatsappThreadInfo) {
  const { conversationId, senderId, to } = info;
  return {
    reply(message: ActionMessage) {
      replyStore.getState().set(conversationId, {
        serverId: message.serverId,
        author: message.direction === "incoming" ? info.contactName || "Them" : "You",
        preview: message.body || own(TYPE_LINES, message.messageType) || "Message",
      });
    },
    async react(message: ActionMessage, emoji: string) {
      if (!senderId || !to) return void errorToast("Could not react");
      // Picking the reaction already there takes it away.
      const picked = message.ourReaction === emoji ? "" : emoji;
      const result = await sendWhatsapp(senderId, to, { kind: "reaction", message_id: message.serverId, emoji: picked });
      if (!result.ok) errorToast("Could not react");
    },
    /** Sends a failed message again: once at a time, and never again after it went. */
    async retry(message: ActionMessage) {
      if (!beginRetry(message.serverId)) return;
      let went = false;
      try {
        if (senderId && to) {
          if (message.messageType === "template") went = templateRetry ? await templateRetry(senderId, to, message) : false;
          else if (message.body) went = (await sendWhatsapp(senderId, to, { kind: "text", body: message.body })).ok;
        }
      } finally {
        finishRetry(message.serverId, went);
      }
      if (!went) errorToast("Could not send it again");
    },
    retrying: (message: Pick<ActionMessage, "serverId">) => isRetrying(message.serverId),
  };
}
