import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { useStore } from "zustand";
import { database, useObservableRecords, type Contact, type Conversation, type PhoneNumber, type TeamUser, type WhatsappSender } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { displayNumber } from "../../../lib/phone/phoneNumbers";
import { messageLines, type MessageLine } from "../model/lines";
import type { DialogContact, DialogTeammate } from "../model/results";

const observeNumbers = () => database.get<PhoneNumber>("phone_numbers").query().observeWithColumns(["phone_number", "name", "emoji", "sms_status"]);
const observeSenders = () => database.get<WhatsappSender>("whatsapp_senders").query().observeWithColumns(["e164", "display_name"]);
const observeTeam = () => database.get<TeamUser>("team_users").query().observeWithColumns(["name", "email", "profile_photo_url"]);

export function useMessageLines(): { lines: MessageLine[]; loaded: boolean } {
  const whatsappOn = useFlag("enable_whatsapp_web");
  const numbers = useObservableRecords("new-message-numbers", observeNumbers);
  const senders = useObservableRecords(whatsappOn ? "new-message-senders" : null, observeSenders);
  const lines = useMemo(
    () =>
      messageLines(
        numbers.records.map((n) => ({ serverId: n.serverId, phoneNumber: n.phoneNumber ?? null, name: n.name ?? null, emoji: n.emoji ?? null, smsStatus: n.smsStatus ?? null })),
        senders.records.map((s) => ({ serverId: s.serverId, e164: s.e164 ?? null, displayName: s.displayName ?? null })),
        whatsappOn,
        displayNumber,
      ),
    [numbers.records, senders.records, whatsappOn],
  );
  return { lines, loaded: numbers.loaded };
}

const personName = (name: string | null | undefined, email: string) => (name ?? "").trim() || email.split("@")[0] || "Teammate";

/** Everyone on the team but the viewer, by name. */
export function useTeammates(): DialogTeammate[] {
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const { records } = useObservableRecords("new-message-team", observeTeam);
  return useMemo(
    () =>
      records
        .filter((r) => r.userId !== viewerId)
        .map((r) => ({ id: r.userId, name: personName(r.name, r.email), email: r.email ?? "", photoUrl: r.profilePhotoUrl ?? null }))
        .sort((a, b) => a.name.localeCompare(b.name)),
    [records, viewerId],
  );
}

const contactTitle = (c: Contact) => `${c.firstName ?? ""} ${c.lastName ?? ""}`.trim() || c.phoneE164;
const toDialogContact = (c: Contact): DialogContact => ({ id: c.serverId, title: contactTitle(c), phoneE164: c.phoneE164 });

/** Contacts the contact search finds for the query. */
export function useContactResults(query: string, conditions: (query: string) => Q.Clause[]): DialogContact[] {
  const key = `new-message-contacts:${query.trim()}`;
  const { records } = useObservableRecords(key, () => database.get<Contact>("contacts").query(...conditions(query)).observeWithColumns(["first_name", "last_name", "phone_e164"]));
  return useMemo(() => records.map(toDialogContact), [records]);
}

/** The saved contact with exactly this number, if any. */
export function useContactWithNumber(e164: string | null): DialogContact | null {
  const { records } = useObservableRecords(e164 ? `new-message-exact:${e164}` : null, () =>
    database.get<Contact>("contacts").query(Q.where("phone_e164", e164!), Q.where("is_deleted", Q.notEq(true)), Q.take(1)).observe(),
  );
  return records[0] ? toDialogContact(records[0]) : null;
}

/** Contact number → conversation id of the sender's WhatsApp chats. */
export function useWhatsappChats(senderId: string | null): Map<string, string> {
  const { records } = useObservableRecords(senderId ? `new-message-wa:${senderId}` : null, () =>
    database.get<Conversation>("conversations").query(Q.where("kind", "whatsapp"), Q.where("whatsapp_sender_id", senderId!)).observe(),
  );
  return useMemo(() => {
    const chats = new Map<string, string>();
    for (const c of records) {
      const id = c.serverId;
      if (c.contactE164) chats.set(c.contactE164, id);
      if (c.contactWaId) chats.set(`+${c.contactWaId.replace(/^\+/, "")}`, id);
    }
    return chats;
  }, [records]);
}
