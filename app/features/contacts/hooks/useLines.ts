// The workspace's numbers and WhatsApp senders a contact can be called or texted from.
import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, useObservableRecords, useTableStore, type Conversation } from "../../../lib/db";
import { conversationsTable } from "../../../lib/db/schema/conversations";
import { useFlag } from "../../../lib/flags";
import { phoneNumbersStore, whatsappSendersStore } from "./contactStores";

export interface Line {
  id: string;
  name: string;
  emoji: string;
  number: string;
}

export interface SenderLine {
  id: string;
  name: string;
  hasChat: boolean;
}

export function useCallLines(): Line[] {
  const { records } = useTableStore(phoneNumbersStore);
  return useMemo(
    () => records.map((n) => ({ id: n.serverId, name: n.name ?? "", emoji: n.emoji ?? "", number: n.phoneNumber ?? "" })),
    [records],
  );
}

/** SMS lines (status "enabled") and, with WhatsApp on, the senders with whether they already chat with the number. */
export function useMessageLines(number: string): { sms: Line[]; senders: SenderLine[] } {
  const { records } = useTableStore(phoneNumbersStore);
  const { records: senderRows } = useTableStore(whatsappSendersStore);
  const whatsappOn = useFlag("enable_whatsapp_web");
  const { records: chats } = useObservableRecords(whatsappOn && number ? `contact_wa_chats:${number}` : null, () =>
    database
      .get<Conversation>(conversationsTable.name)
      .query(Q.where("kind", "whatsapp"), Q.or(Q.where("contact_e164", number), Q.where("contact_wa_id", number.replace(/^\+/, ""))))
      .observe(),
  );
  return useMemo(() => {
    const sms = records
      .filter((n) => n.smsStatus === "enabled")
      .map((n) => ({ id: n.serverId, name: n.name ?? "", emoji: n.emoji ?? "", number: n.phoneNumber ?? "" }));
    const withChat = new Set(chats.map((c) => c.whatsappSenderId));
    const senders = whatsappOn
      ? senderRows.map((s) => ({ id: s.serverId, name: (s.displayName ?? "").trim() || "WhatsApp", hasChat: withChat.has(s.serverId) }))
      : [];
    return { sms, senders };
  }, [records, senderRows, chats, whatsappOn]);
}
