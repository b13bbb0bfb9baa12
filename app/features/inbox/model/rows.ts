// The plain shape of a synced conversation as the inbox reads it, taken once
// from the table's model so every rule below works on plain values.
import type { Conversation } from "../../../lib/db";

export type ConversationKind = "phone" | "whatsapp" | "team";

export interface ConversationRow {
  serverId: string;
  kind: string;
  folderId: string | null;
  assigneeId: string | null;
  /** ISO time text; the sort key. */
  lastItemAt: string;
  lastItemKind: string | null;
  lastItem: Record<string, unknown> | null;
  phoneNumberId: string | null;
  contactE164: string | null;
  title: string | null;
  isGroup: boolean;
  memberIds: string[];
  whatsappSenderId: string | null;
  contactWaId: string | null;
  windowExpiresAt: string | null;
}

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const isObject = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

export function rowOf(model: Conversation): ConversationRow {
  return {
    serverId: model.serverId,
    kind: model.kind,
    folderId: text(model.folderId),
    assigneeId: text(model.assigneeId),
    lastItemAt: model.lastItemAt ?? "",
    lastItemKind: text(model.lastItemKind),
    lastItem: isObject(model.lastItem) ? model.lastItem : null,
    phoneNumberId: text(model.phoneNumberId),
    contactE164: text(model.contactE164),
    title: text(model.title),
    isGroup: model.isGroup === true,
    memberIds: (model.memberIds ?? []).filter((id): id is string => typeof id === "string"),
    whatsappSenderId: text(model.whatsappSenderId),
    contactWaId: text(model.contactWaId),
    windowExpiresAt: text(model.windowExpiresAt),
  };
}

/** Milliseconds of an ISO time text; NaN when it is none. */
export function timeOf(iso: string | null | undefined): number {
  return iso ? Date.parse(iso) : Number.NaN;
}

/** Newest first by an ISO time text; rows without a time go last. */
export function newestFirst<T>(items: readonly T[], at: (item: T) => string | null | undefined): T[] {
  const keyed = items.map((item) => ({ item, t: timeOf(at(item)) }));
  keyed.sort((a, b) => (Number.isNaN(b.t) ? -1 : Number.isNaN(a.t) ? 1 : b.t - a.t));
  return keyed.map((k) => k.item);
}
