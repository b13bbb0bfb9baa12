// The three inbox lists: rows through the filter, each mapped to the item its
// list draws (title, preview, activity, badges), searched, and narrowed by the
// unread view.
import { useMemo, useRef } from "react";
import { useContactList } from "../../contacts";
import type { Contact } from "../../contacts";
import { useFlag } from "../../../lib/flags";
import { digitsMatch, formattedNumber } from "../model/numbers";
import { passesFilter, matchesSearch, type ListFilter } from "../model/filter";
import type { People, Person } from "../model/people";
import { previewOf, type CommentTip, type LastActivity } from "../model/preview";
import { newestFirst, type ConversationRow } from "../model/rows";
import { EMPTY_MEMORY, keepInUnreadView, rememberUnread, type UnreadMemory } from "../model/unreadMemory";
import { pairKey, useMentionCounts, usePhoneUnreadCounts, useTeamUnreadCounts, useWhatsappUnreadCounts } from "../unread";
import { useConversationRows } from "./useConversationRows";
import { usePeople, useViewerId } from "./usePeople";

export interface PhoneInboxItem {
  kind: "phone";
  id: string;
  folderId: string | null;
  assigneeId: string | null;
  assignee: Person | null;
  phoneE164: string;
  phoneNumberId: string;
  title: string;
  preview: string;
  commentTip: CommentTip | null;
  lastActivity: LastActivity;
  isSaved: boolean;
  unreadCount: number;
  mentionCount: number;
  contact: Contact | null;
  isUnstarted: boolean;
}

export interface WhatsappInboxItem {
  kind: "whatsapp";
  id: string;
  conversationId: string;
  folderId: string | null;
  assigneeId: string | null;
  assignee: Person | null;
  senderId: string;
  contactWaId: string;
  windowExpiresAt: string | null;
  title: string;
  number: string;
  isSaved: boolean;
  preview: string;
  lastActivity: LastActivity;
  unreadCount: number;
}

export interface TeamInboxItem {
  kind: "team";
  id: string;
  conversationId: string;
  folderId: string | null;
  isGroup: boolean;
  title: string;
  preview: string;
  lastActivity: LastActivity;
  memberIds: string[];
  otherUserId: string | null;
  avatarUrl: string | null;
  unreadCount: number;
}

export interface InboxList<T> {
  items: T[];
  /** Rows before filtering. */
  total: number;
  loaded: boolean;
}

export interface ListInput {
  filter: ListFilter;
  search: string;
  selectedId: string | null;
}

function useNamedContacts(): Map<string, Contact> {
  const { contacts } = useContactList();
  return useMemo(() => {
    const map = new Map<string, Contact>();
    for (const c of contacts) if (`${c.firstName} ${c.lastName}`.trim() !== "" && !map.has(c.phoneE164)) map.set(c.phoneE164, c);
    return map;
  }, [contacts]);
}

const contactName = (c: Contact) => [c.firstName, c.lastName].filter((p) => p && p.trim()).join(" ").trim();

/** The unread view's memory for one list; emptied when the view is left or the scope changes. */
function useUnreadView<T extends { id: string }>(items: T[], inView: boolean, scope: string, isNew: (item: T) => boolean, selectedId: string | null): T[] {
  const memory = useRef<UnreadMemory>(EMPTY_MEMORY);
  return useMemo(() => {
    memory.current = rememberUnread(memory.current, { inView, scope, newIds: inView ? items.filter(isNew).map((i) => i.id) : [] });
    return inView ? keepInUnreadView(items, isNew, selectedId, memory.current) : items;
    // isNew is rebuilt every render; the items carry its inputs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [items, inView, scope, selectedId]);
}

function nameOfPeople(people: People) {
  return (id: string) => people.get(id)?.name ?? null;
}

export function usePhoneList({ filter, search, selectedId, numberIds }: ListInput & { numberIds: readonly string[] | null }): InboxList<PhoneInboxItem> {
  const { rows, loaded } = useConversationRows("phone", numberIds);
  const people = usePeople();
  const viewerId = useViewerId();
  const contacts = useNamedContacts();
  const countNumbers = useMemo(() => [...new Set(rows.map((r) => r.phoneNumberId).filter((id): id is string => id !== null))], [rows]);
  const unread = usePhoneUnreadCounts(countNumbers);
  const mentions = useMentionCounts(countNumbers);
  const mapped = useMemo(() => {
    const nameOf = nameOfPeople(people);
    return rows
      .filter((r) => r.phoneNumberId !== null && r.contactE164 !== null && passesFilter(r, filter))
      .map((r): PhoneInboxItem => {
        const contact = contacts.get(r.contactE164!) ?? null;
        const { preview, activity, commentTip } = previewOf(r, { viewerId, nameOf });
        const key = pairKey(r.phoneNumberId!, r.contactE164!);
        const e164 = r.contactE164!;
        const name = contact ? contactName(contact) : null;
        return {
          kind: "phone",
          id: r.serverId,
          folderId: r.folderId,
          assigneeId: r.assigneeId,
          assignee: r.assigneeId ? (people.get(r.assigneeId) ?? null) : null,
          phoneE164: r.contactE164!,
          phoneNumberId: r.phoneNumberId!,
          // Formatted only when read (a drawn row), not for every stored conversation.
          get title() {
            return name ?? formattedNumber(e164);
          },
          preview,
          commentTip,
          lastActivity: activity,
          isSaved: contact !== null,
          unreadCount: unread.get(key) ?? 0,
          mentionCount: mentions.get(key) ?? 0,
          contact,
          isUnstarted: false,
        };
      })
      .filter((item) => matchesSearch(search, [item.isSaved ? item.title : null, item.phoneE164, item.preview]) || digitsMatch(search, item.phoneE164));
  }, [rows, filter, people, viewerId, contacts, unread, mentions, search]);
  const scope = [...countNumbers].sort().join(",");
  const items = useUnreadView(mapped, filter.view === "unread", scope, (i) => i.unreadCount > 0 || i.mentionCount > 0, selectedId);
  return { items, total: rows.length, loaded };
}

export function useWhatsappList({ filter, search, selectedId }: ListInput): InboxList<WhatsappInboxItem> {
  const { rows, loaded } = useConversationRows("whatsapp");
  const people = usePeople();
  const viewerId = useViewerId();
  const contacts = useNamedContacts();
  const unread = useWhatsappUnreadCounts();
  const mapped = useMemo(() => {
    const nameOf = nameOfPeople(people);
    return rows
      .filter((r) => (r.contactWaId ?? "").trim() !== "" && (r.whatsappSenderId ?? "").trim() !== "" && passesFilter(r, filter))
      .map((r): WhatsappInboxItem => {
        const waId = r.contactWaId!.trim();
        const number = waId.startsWith("+") ? waId : `+${waId}`;
        const contact = contacts.get(number) ?? null;
        const name = contact ? contactName(contact) : null;
        const { preview, activity } = previewOf(r, { viewerId, nameOf });
        return {
          kind: "whatsapp",
          id: r.serverId,
          conversationId: r.serverId,
          folderId: r.folderId,
          assigneeId: r.assigneeId,
          assignee: r.assigneeId ? (people.get(r.assigneeId) ?? null) : null,
          senderId: r.whatsappSenderId!,
          contactWaId: waId,
          windowExpiresAt: r.windowExpiresAt,
          get title() {
            return name ?? formattedNumber(number);
          },
          get number() {
            return formattedNumber(number);
          },
          isSaved: contact !== null,
          preview,
          lastActivity: activity,
          unreadCount: unread.get(r.serverId) ?? 0,
        };
      })
      .filter((item) => matchesSearch(search, [item.isSaved ? item.title : null, item.contactWaId, item.preview]) || digitsMatch(search, item.contactWaId));
  }, [rows, filter, people, viewerId, contacts, unread, search]);
  const items = useUnreadView(mapped, filter.view === "unread", "whatsapp", (i) => i.unreadCount > 0, selectedId);
  return { items, total: rows.length, loaded };
}

export function teamTitle(row: Pick<ConversationRow, "isGroup" | "title" | "memberIds">, viewerId: string | null, people: People): string {
  const others = row.memberIds.filter((id) => id !== viewerId);
  if (row.isGroup) {
    const title = (row.title ?? "").trim();
    if (title) return title;
    const names = others.map((id) => people.get(id)?.name).filter(Boolean);
    return names.length > 0 ? names.join(", ") : "Group";
  }
  return (others[0] ? people.get(others[0])?.name : null) ?? "Teammate";
}

/** `selectedKey` is the navigation's key of the open chat: the teammate of a direct chat, else the conversation. */
export function useTeamList({ filter, search, selectedId, selectedKey = null }: ListInput & { selectedKey?: string | null }): InboxList<TeamInboxItem> & { anyDirect: boolean } {
  const { rows, loaded } = useConversationRows("team");
  const people = usePeople();
  const viewerId = useViewerId();
  const callsOn = useFlag("enable_teammate_calls");
  const unread = useTeamUnreadCounts();
  const teamFilter = useMemo(() => ({ ...filter, view: filter.view === "unread" ? filter.view : null }), [filter]);
  const mapped = useMemo(() => {
    const nameOf = nameOfPeople(people);
    return rows
      .filter((r) => passesFilter(r, teamFilter))
      .map((r): TeamInboxItem => {
        const otherUserId = r.isGroup ? null : (r.memberIds.find((id) => id !== viewerId) ?? null);
        const kind = !callsOn && r.lastItemKind === "call_log" ? null : r.lastItemKind;
        const { preview, activity } = previewOf({ ...r, lastItemKind: kind }, { viewerId, nameOf });
        return {
          kind: "team",
          id: r.serverId,
          conversationId: r.serverId,
          folderId: r.folderId,
          isGroup: r.isGroup,
          title: teamTitle(r, viewerId, people),
          preview,
          lastActivity: activity,
          memberIds: r.memberIds,
          otherUserId,
          avatarUrl: otherUserId ? (people.get(otherUserId)?.photoUrl ?? null) : null,
          unreadCount: unread.get(r.serverId) ?? 0,
        };
      })
      .filter((item) => matchesSearch(search, [item.title, item.preview]));
  }, [rows, teamFilter, people, viewerId, callsOn, unread, search]);
  const openId = selectedId ?? mapped.find((i) => (i.otherUserId ?? i.id) === selectedKey)?.id ?? null;
  const items = useUnreadView(mapped, teamFilter.view === "unread", "team", (i) => i.unreadCount > 0, openId);
  return { items, total: rows.length, loaded, anyDirect: rows.some((r) => !r.isGroup) };
}

/** Phone and WhatsApp items of an assignment view in one list, newest activity first. */
export function mergeAssignmentView(phone: readonly PhoneInboxItem[], whatsapp: readonly WhatsappInboxItem[]): (PhoneInboxItem | WhatsappInboxItem)[] {
  return newestFirst<PhoneInboxItem | WhatsappInboxItem>([...phone, ...whatsapp], (i) => i.lastActivity.at);
}
