// The rows a WhatsApp thread needs beyond its timeline: the conversation's
// window and customer, its sender, its messages' states, the chat index and
// the contacts that can be shared.
import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { map } from "rxjs";
import { database, observeAllColumns, useObservableRecords } from "../../../lib/db";
import { buildChatIndex } from "../model/chatIndex";
import type { WaitEntry } from "../model/waitState";

type Raw = Record<string, unknown>;
const raws = (rows: readonly { _raw: unknown }[]): Raw[] => rows.map((r) => ({ ...(r._raw as Raw) }));
const str = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function useRows(key: string | null, table: string, where: Q.Clause[]): { rows: Raw[]; loaded: boolean } {
  const { records, loaded } = useObservableRecords<Raw>(key ? `wa:${table}:${key}` : null, () => observeAllColumns(database.get(table).query(...where)).pipe(map(raws)));
  return { rows: records, loaded };
}

export interface WhatsappConversation {
  serverId: string;
  senderId: string | null;
  contactWaId: string | null;
  contactE164: string | null;
  title: string | null;
  windowExpiresAt: string | null;
}

export function useWhatsappConversation(conversationId: string | null): WhatsappConversation | null {
  const { rows } = useRows(conversationId, "conversations", [Q.where("server_id", conversationId ?? "")]);
  const row = rows[0];
  return useMemo(
    () =>
      row
        ? {
            serverId: String(row.server_id),
            senderId: str(row.whatsapp_sender_id),
            contactWaId: str(row.contact_wa_id),
            contactE164: str(row.contact_e164),
            title: str(row.title),
            windowExpiresAt: str(row.window_expires_at),
          }
        : null,
    [row],
  );
}

export interface SenderUser {
  user_id: string;
  name: string | null;
  email: string | null;
  profile_photo_url: string | null;
}

export interface WhatsappSender {
  serverId: string;
  name: string;
  e164: string;
  wabaId: string;
  phoneNumberId: string | null;
  users: SenderUser[];
}

/** The sender's users; an unreadable value reads as none. */
export function senderUsers(value: unknown): SenderUser[] {
  let list: unknown = value;
  if (typeof value === "string") {
    try {
      list = JSON.parse(value);
    } catch {
      return [];
    }
  }
  if (!Array.isArray(list)) return [];
  return list
    .filter((u): u is Raw => !!u && typeof u === "object" && (typeof (u as Raw).user_id === "string" || typeof (u as Raw).user_id === "number"))
    .map((u) => ({ user_id: String(u.user_id), name: str(u.name), email: str(u.email), profile_photo_url: str(u.profile_photo_url) }));
}

export function senderOf(row: Raw): WhatsappSender {
  return {
    serverId: String(row.server_id),
    name: str(typeof row.display_name === "string" ? row.display_name.trim() : null) ?? "WhatsApp",
    e164: str(row.e164) ?? "",
    wabaId: str(row.waba_id) ?? "",
    phoneNumberId: str(row.phone_number_id),
    users: senderUsers(row.users),
  };
}

export function useSenders(): { senders: WhatsappSender[]; loaded: boolean } {
  const { rows, loaded } = useRows("all", "whatsapp_senders", []);
  const senders = useMemo(() => rows.map(senderOf).sort((a, b) => a.name.localeCompare(b.name)), [rows]);
  return { senders, loaded };
}

export function useSender(senderId: string | null): WhatsappSender | null {
  const { rows } = useRows(senderId, "whatsapp_senders", [Q.where("server_id", senderId ?? "")]);
  return useMemo(() => (rows[0] ? senderOf(rows[0]) : null), [rows]);
}

export interface MessageState extends WaitEntry {
  serverId: string;
}

/** The conversation's messages, oldest first, with what the wait state and receipts need. */
export function useMessageStates(conversationId: string | null): MessageState[] {
  const { rows } = useRows(conversationId, "whatsapp_messages", [Q.where("conversation_id", conversationId ?? "")]);
  return useMemo(
    () =>
      rows
        .map((r) => ({
          serverId: String(r.server_id),
          direction: r.direction === "inbound" ? ("incoming" as const) : ("outgoing" as const),
          messageType: String(r.message_type ?? ""),
          status: String(r.status ?? ""),
          createdAt: isoOf(r.api_created_at ?? r.created_at),
          updatedAt: isoOf(r.api_updated_at ?? r.updated_at ?? r.created_at),
        }))
        .sort((a, b) => (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0)),
    [rows],
  );
}

function isoOf(value: unknown): string {
  if (typeof value === "number" && Number.isFinite(value)) return new Date(value).toISOString();
  if (typeof value === "string") {
    const ms = Date.parse(value);
    return Number.isFinite(ms) ? new Date(ms).toISOString() : "";
  }
  return "";
}

export const newestIncomingId = (messages: readonly MessageState[]): string | null => {
  for (let i = messages.length - 1; i >= 0; i--) if (messages[i]!.direction === "incoming") return messages[i]!.serverId;
  return null;
};

export function useChatIndex(): Map<string, string> {
  const { rows } = useRows("index", "conversations", [Q.where("kind", "whatsapp")]);
  return useMemo(() => buildChatIndex(rows.map((r) => ({ serverId: String(r.server_id), senderId: str(r.whatsapp_sender_id), contactWaId: str(r.contact_wa_id) }))), [rows]);
}

export interface ContactRow {
  id: string;
  name: string;
  number: string;
  firstName: string | null;
}

export function useContactRows(): ContactRow[] {
  const { rows } = useRows("share", "contacts", []);
  return useMemo(
    () =>
      rows
        .filter((r) => str(r.phone_e164))
        .map((r) => {
          const name = [r.first_name, r.last_name].filter((p) => typeof p === "string" && p !== "").join(" ");
          return { id: String(r.server_id), name: name || String(r.phone_e164), number: String(r.phone_e164), firstName: str(r.first_name) };
        })
        .sort((a, b) => a.name.localeCompare(b.name)),
    [rows],
  );
}
