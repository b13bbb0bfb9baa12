// Unread counts and mention badges, read from the rows created after the
// baseline (older ones cannot be unread). No query runs before the baseline.
import { useMemo } from "react";
import { Q, type Model } from "@nozbe/watermelondb";
import { useStore } from "zustand";
import { database, useObservableRecords } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { currentUserStore } from "../../../lib/stores/current-user-store";
import { useSeenSnapshot, type SeenSnapshot } from "./snapshot";

export type Counts = ReadonlyMap<string, number>;
const EMPTY: Counts = new Map();

const raw = (row: Model, column: string) => row._getRaw(column) as unknown;
const str = (v: unknown) => (typeof v === "string" ? v : "");
const num = (v: unknown) => (typeof v === "number" ? v : Number.NaN);

export const pairKey = (phoneNumberId: string, contactE164: string) => `${phoneNumberId}:${contactE164}`;

function bump(counts: Map<string, number>, key: string) {
  counts.set(key, (counts.get(key) ?? 0) + 1);
}

function parseJson(v: unknown): unknown {
  if (typeof v !== "string" || v === "") return null;
  try {
    return JSON.parse(v);
  } catch {
    return null;
  }
}

export function mentionsUser(mentions: unknown, userId: string): boolean {
  const list = typeof mentions === "string" ? parseJson(mentions) : mentions;
  if (!Array.isArray(list)) return false;
  const id = userId.toLowerCase();
  return list.some((m) => typeof m === "object" && m !== null && str((m as Record<string, unknown>).user_id).toLowerCase() === id);
}

/** Phone unread per "{number id}:{contact}": inbound texts and incoming calls later than the contact's seen time. */
export function phoneUnreadCounts(texts: readonly Model[], calls: readonly Model[], snapshot: SeenSnapshot): Counts {
  const counts = new Map<string, number>();
  for (const t of texts) {
    const contact = str(raw(t, "from_e164"));
    if (contact && snapshot.isUnread(contact, num(raw(t, "created_at")))) bump(counts, pairKey(str(raw(t, "phone_number_id")), contact));
  }
  for (const c of calls) {
    const contact = str(raw(c, "phone_e164"));
    if (contact && snapshot.isUnread(contact, num(raw(c, "created_at")))) bump(counts, pairKey(str(raw(c, "phone_number_id")), contact));
  }
  return counts;
}

/** Unread per conversation id (WhatsApp and team chats). */
export function conversationUnreadCounts(rows: readonly Model[], snapshot: SeenSnapshot): Counts {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const id = str(raw(row, "conversation_id"));
    if (id && snapshot.isUnread(id, num(raw(row, "created_at")))) bump(counts, id);
  }
  return counts;
}

/** A comment's parent call or text, resolved to its number and contact. */
export interface ParentContact {
  phoneNumberId: string;
  contactE164: string;
}

export function parentContacts(calls: readonly Model[], texts: readonly Model[]): Map<string, ParentContact> {
  const parents = new Map<string, ParentContact>();
  for (const c of calls) {
    const contact = str(raw(c, "phone_e164"));
    if (contact) parents.set(str(raw(c, "server_id")), { phoneNumberId: str(raw(c, "phone_number_id")), contactE164: contact });
  }
  for (const t of texts) {
    const contact = raw(t, "direction") === "inbound" ? str(raw(t, "from_e164")) : str(raw(t, "to_e164"));
    if (contact) parents.set(str(raw(t, "server_id")), { phoneNumberId: str(raw(t, "phone_number_id")), contactE164: contact });
  }
  return parents;
}

/** Mentions per "{number id}:{contact}": comments naming the viewer whose comment thread was not opened since. */
export function mentionCounts(comments: readonly Model[], parents: ReadonlyMap<string, ParentContact>, snapshot: SeenSnapshot): Counts {
  const counts = new Map<string, number>();
  for (const comment of comments) {
    const parentId = str(raw(comment, "parent_id"));
    const parent = parents.get(parentId);
    if (!parent) continue;
    if (snapshot.isUnread(`comments:${parentId}`, num(raw(comment, "created_at")))) bump(counts, pairKey(str(raw(comment, "phone_number_id")) || parent.phoneNumberId, parent.contactE164));
  }
  return counts;
}

function after(baseline: number) {
  return Q.where("created_at", Q.gt(baseline));
}

function useRows(key: string | null, build: () => Q.Clause[], table: string, columns: readonly string[] = []) {
  return useObservableRecords<Model>(key, () => database.get<Model>(table).query(...build()).observeWithColumns([...columns])).records;
}

const sortedIds = (ids: readonly string[]) => [...new Set(ids)].sort();

/** The viewer's comments-mentioning rows, for the numbers given (every number when none). */
function useMentionRows(numberIds: readonly string[], baseline: number | null, viewerId: string | null) {
  const ids = sortedIds(numberIds);
  const key = baseline === null || !viewerId ? null : `mentions:${baseline}:${viewerId}:${ids.join(",")}`;
  const comments = useRows(
    key,
    () => [after(baseline!), Q.where("user_id", Q.notEq(viewerId!)), ...(ids.length > 0 ? [Q.where("phone_number_id", Q.oneOf(ids))] : [])],
    "comments",
    ["mentions"],
  );
  const mine = useMemo(() => comments.filter((c) => mentionsUser(raw(c, "mentions"), viewerId ?? "")), [comments, viewerId]);
  const parentIds = useMemo(() => sortedIds(mine.map((c) => str(raw(c, "parent_id")))), [mine]);
  const parentKey = parentIds.length > 0 ? `parents:${parentIds.join(",")}` : null;
  const parentCalls = useRows(parentKey, () => [Q.where("server_id", Q.oneOf(parentIds))], "call_history");
  const parentTexts = useRows(parentKey, () => [Q.where("server_id", Q.oneOf(parentIds))], "sms_messages");
  const parents = useMemo(() => parentContacts(parentCalls, parentTexts), [parentCalls, parentTexts]);
  return { comments: mine, parents };
}

/** Unread calls and texts per "{number id}:{contact}" over the given numbers. */
export function usePhoneUnreadCounts(numberIds: readonly string[]): Counts {
  const snapshot = useSeenSnapshot();
  const ids = sortedIds(numberIds);
  const { baseline } = snapshot;
  const key = baseline === null || ids.length === 0 ? null : `${baseline}:${ids.join(",")}`;
  const texts = useRows(key && `sms:${key}`, () => [Q.where("phone_number_id", Q.oneOf(ids)), Q.where("direction", "inbound"), after(baseline!)], "sms_messages");
  const calls = useRows(key && `calls:${key}`, () => [Q.where("phone_number_id", Q.oneOf(ids)), Q.where("direction", "incoming"), after(baseline!)], "call_history");
  return useMemo(() => (key ? phoneUnreadCounts(texts, calls, snapshot) : EMPTY), [key, texts, calls, snapshot]);
}

/** Unread WhatsApp messages per conversation id. */
export function useWhatsappUnreadCounts(): Counts {
  const snapshot = useSeenSnapshot();
  const { baseline } = snapshot;
  const key = baseline === null ? null : `wa:${baseline}`;
  const rows = useRows(key, () => [after(baseline!), Q.where("direction", "inbound"), Q.where("conversation_id", Q.notEq(null))], "whatsapp_messages");
  return useMemo(() => (key ? conversationUnreadCounts(rows, snapshot) : EMPTY), [key, rows, snapshot]);
}

/** Unread teammate chat messages (and, with teammate calls on, calls to the viewer) per conversation id. */
export function useTeamUnreadCounts(): Counts {
  const snapshot = useSeenSnapshot();
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const callsOn = useFlag("enable_teammate_calls");
  const { baseline } = snapshot;
  const key = baseline === null ? null : `team:${baseline}:${viewerId ?? ""}`;
  const messages = useRows(key, () => [after(baseline!), ...(viewerId ? [Q.where("sender_user_id", Q.notEq(viewerId))] : [])], "chat_messages");
  const calls = useRows(
    key && callsOn && viewerId ? `${key}:calls` : null,
    () => [after(baseline!), Q.where("kind", "internal"), Q.where("conversation_id", Q.notEq(null))],
    "call_history",
  );
  return useMemo(() => {
    if (!key) return EMPTY;
    const toViewer = calls.filter((c) => str((parseJson(raw(c, "to_user")) as { id?: unknown } | null)?.id) === viewerId);
    return conversationUnreadCounts([...messages, ...toViewer], snapshot);
  }, [key, messages, calls, snapshot, viewerId]);
}

/** Unopened mentions of the viewer per "{number id}:{contact}" (every number when none given). */
export function useMentionCounts(numberIds: readonly string[]): Counts {
  const snapshot = useSeenSnapshot();
  const viewerId = useStore(currentUserStore, (s) => s.userId);
  const { comments, parents } = useMentionRows(numberIds, snapshot.baseline, viewerId);
  return useMemo(() => (snapshot.baseline === null ? EMPTY : mentionCounts(comments, parents, snapshot)), [comments, parents, snapshot]);
}
