// Everything one open thread draws, read live from the local database.
import { Q } from "@nozbe/watermelondb";
import { useEffect, useMemo, useRef } from "react";
import { useStore } from "zustand";
import { map } from "rxjs";
import { database, observeAllColumns, useObservableRecords } from "../../../lib/db";
import { useContactName } from "../../contacts";
import { useFlag } from "../../../lib/flags";
import { usePermissions, useProfile } from "../../../lib/profile";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import {
  commentThreadsByParent,
  directKey,
  keepStable,
  phoneThreadEntries,
  prunePending,
  teamThreadEntries,
  whatsappThreadEntries,
  chatEntry,
  type CommentThread,
  type TeamPerson,
  type ThreadEntry,
} from "../model/entries";
import type { ReactionRow } from "../../../lib/reactions/overlay";
import { observeThread, type ConversationInfo, type ThreadRows } from "./threadSource";
import { chatPendingKey, pendingMessages, usePendingMessages } from "./pendingMessages";

type Raw = Record<string, unknown>;

export interface ThreadKey {
  /** The conversation's server id. */
  conversationId?: string | null;
  /** For a teammate chat: the other user's id (the conversation is found by its direct key). */
  teammateUserId?: string | null;
  /** A phone conversation by its workspace number and contact number (found whether or not the service has it yet). */
  phone?: { phoneNumberId: string; contactE164: string } | null;
}

export interface ThreadData {
  loaded: boolean;
  conversation: ConversationInfo | null;
  entries: ThreadEntry[];
  commentThreadByParent: ReadonlyMap<string, CommentThread>;
  reactionsByParent: ReadonlyMap<string, ReactionRow[]>;
  people: ReadonlyMap<string, TeamPerson>;
  viewerUserId: string | null;
  me: TeamPerson;
  /** The other side's number: a phone conversation's contact, a WhatsApp chat's contact with "+". */
  contactNumber: string | null;
  /** The contact's saved name, else the name a call carried. */
  contactName: string | null;
  contactSaved: boolean;
  phoneNumber: { e164: string | null; name: string | null; smsStatus: string | null; mmsStatus: string | null } | null;
  /** The number to send from: the thread's, else the newest call's or text's. */
  sendFromNumberId: string | null;
}

const raws = (rows: readonly { _raw: unknown }[]): Raw[] => rows.map((r) => ({ ...(r._raw as Raw) }));
const str = (v: unknown) => (typeof v === "string" && v !== "" ? v : null);

function useRows(key: string | null, table: string, where: () => Q.Clause[]): { rows: Raw[]; loaded: boolean } {
  const whereRef = useRef(where);
  whereRef.current = where;
  const { records, loaded } = useObservableRecords<Raw>(key ? `${table}:${key}` : null, () =>
    observeAllColumns(database.get(table).query(...whereRef.current())).pipe(map(raws)),
  );
  return { rows: records, loaded };
}

function serverContactName(calls: readonly Raw[]): string | null {
  for (const call of calls) {
    const raw = call.server_contact;
    if (typeof raw !== "string") continue;
    try {
      const contact = JSON.parse(raw) as Raw;
      const name = [contact.first_name, contact.last_name].filter((p) => typeof p === "string" && p !== "").join(" ");
      if (name) return name;
    } catch {
      // not a contact record
    }
  }
  return null;
}

/** The other side's number as the contacts hold it: a WhatsApp id gets its "+". */
export function contactNumberOf(conversation: Pick<ConversationInfo, "kind" | "contactE164" | "contactWaId">): string | null {
  if (conversation.kind === "team") return null;
  if (conversation.kind === "whatsapp") {
    const waId = (conversation.contactWaId ?? "").trim();
    if (waId) return waId.startsWith("+") ? waId : `+${waId}`;
  }
  return conversation.contactE164;
}

export function useThread(key: ThreadKey): ThreadData {
  const viewerUserId = useStore(currentUserStore, (s) => s.userId);
  const showActivities = useFlag("show_conversation_activities");
  const teammateCalls = useFlag("enable_teammate_calls");
  const { canPlayRecordings } = usePermissions();
  const profile = useProfile();
  const teamKey = key.teammateUserId && viewerUserId ? directKey(viewerUserId, key.teammateUserId) : null;
  const phone = key.phone ?? null;
  const sourceKey = phone ? `phone:${phone.phoneNumberId}:${phone.contactE164}` : key.conversationId ? `id:${key.conversationId}` : teamKey ? `team:${teamKey}` : null;

  const { records, loaded } = useObservableRecords<ThreadRows>(
    sourceKey ? `${sourceKey}:${showActivities}:${teammateCalls}` : null,
    () => observeThread({ conversationId: key.conversationId, directKey: teamKey, phone }, { showActivities, teammateCalls }).pipe(map((rows) => [rows])),
  );
  const rows = records[0] ?? null;
  const conversation = rows?.conversation ?? null;

  const teamUsers = useRows("all", "team_users", () => []);
  const contactNumber = conversation ? contactNumberOf(conversation) : null;
  const savedName = useContactName(contactNumber) ?? "";
  const numberId = conversation?.phoneNumberId ?? null;
  const numbers = useRows(numberId, "phone_numbers", () => [Q.where("server_id", numberId ?? "")]);

  const people = useMemo(() => {
    const out = new Map<string, TeamPerson>();
    for (const user of teamUsers.rows) out.set(String(user.user_id), { name: str(user.name), email: str(user.email), photoUrl: str(user.profile_photo_url) });
    return out;
  }, [teamUsers.rows]);

  // A direct chat's pending copies belong to the teammate: the first one is drawn before the conversation exists.
  const pendingKey = conversation?.kind !== "team" ? null : key.teammateUserId ? chatPendingKey(key.teammateUserId) : conversation.serverId || null;
  const pending = usePendingMessages(pendingKey);
  const previous = useRef<ThreadEntry[]>([]);
  const entries = useMemo(() => {
    if (!rows || !conversation) return [];
    const options = { viewerUserId, canPlayRecordings };
    const built =
      conversation.kind === "phone"
        ? phoneThreadEntries({ calls: rows.calls, texts: rows.texts, events: rows.events }, options)
        : conversation.kind === "whatsapp"
          ? whatsappThreadEntries({ messages: rows.whatsapp, calls: rows.calls, events: rows.events }, options)
          : teamThreadEntries({ messages: rows.chat, calls: rows.calls, events: rows.events }, pending, conversation.serverId, options);
    const stable = keepStable(built, previous.current);
    previous.current = stable;
    return stable;
  }, [rows, conversation, viewerUserId, canPlayRecordings, pending]);

  // A pending message is done once a synced message carries its server id.
  useEffect(() => {
    if (!rows || !pendingKey || pending.length === 0) return;
    const synced = rows.chat.map((row) => chatEntry(row, viewerUserId));
    const keep = new Set(prunePending(pending, synced).map((p) => p.key));
    const done = pending.filter((p) => !keep.has(p.key)).map((p) => p.key);
    if (done.length > 0) pendingMessages.drop(pendingKey, done);
  }, [rows, pendingKey, pending, viewerUserId]);

  const commentThreadByParent = useMemo(() => (rows && conversation?.kind === "phone" ? commentThreadsByParent(rows.comments, people) : new Map<string, CommentThread>()), [rows, conversation, people]);

  const reactionsByParent = useMemo(() => {
    const out = new Map<string, ReactionRow[]>();
    for (const row of rows?.reactions ?? []) {
      const parent = String(row.parent_id);
      const list = out.get(parent) ?? [];
      list.push({ userId: String(row.user_id), emoji: String(row.emoji ?? ""), createdAt: Number(row.created_at ?? 0) });
      out.set(parent, list);
    }
    return out;
  }, [rows]);

  const number = numbers.rows[0];
  const newest = [...(rows?.calls ?? []), ...(rows?.texts ?? [])].sort((a, b) => Number(b.created_at ?? 0) - Number(a.created_at ?? 0))[0];

  return {
    loaded: loaded && rows !== null,
    conversation,
    entries,
    commentThreadByParent,
    reactionsByParent,
    people,
    viewerUserId,
    me: { name: profile?.fullName ?? null, email: profile?.email ?? null, photoUrl: profile?.profilePhotoUrl ?? null },
    contactNumber,
    contactName: savedName || serverContactName(rows?.calls ?? []) || conversation?.title || null,
    contactSaved: savedName !== "",
    phoneNumber: number ? { e164: str(number.e164_number) ?? str(number.phone_number), name: str(number.name), smsStatus: str(number.sms_status), mmsStatus: str(number.mms_status) } : null,
    sendFromNumberId: numberId ?? (newest ? str(newest.phone_number_id) : null),
  };
}
