import { Q } from "@nozbe/watermelondb";
import { database, type Conversation } from "../../lib/db";
import { homeNavStore, startPhoneConversation } from "../../lib/home";

export interface MessageLineTarget {
  number: string;
  name: string;
  saved: boolean;
  phoneNumberId?: string;
  whatsappSenderId?: string;
}

/** Opens a conversation with a number from a chosen line: the phone placeholder, or the WhatsApp chat or draft. */
export async function openMessageLine({ number, name, saved, phoneNumberId, whatsappSenderId }: MessageLineTarget): Promise<void> {
  if (whatsappSenderId) {
    const waId = number.replace(/^\+/, "");
    const chats = await database
      .get<Conversation>("conversations")
      .query(Q.where("kind", "whatsapp"), Q.where("whatsapp_sender_id", whatsappSenderId), Q.or(Q.where("contact_e164", number), Q.where("contact_wa_id", waId)), Q.take(1))
      .fetch();
    if (chats[0]) homeNavStore.getState().openWhatsappConversation(chats[0].serverId);
    else homeNavStore.getState().openWhatsappDraft({ senderId: whatsappSenderId, contactWaId: waId, e164: number, name, isSaved: saved });
    return;
  }
  if (phoneNumberId) startPhoneConversation({ lineId: phoneNumberId, number, name, isSaved: saved, at: Date.now() });
}
