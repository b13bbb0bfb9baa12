// A notification row as the feed draws it.
import { own } from "../../lib/lookup";

export interface NotificationRowData {
  serverId: string;
  type: string;
  actorKind: string;
  actorUserId: string | null;
  actorContactE164: string | null;
  objectType: string;
  objectId: string;
  targetType: string | null;
  targetId: string | null;
  phoneNumberId: string | null;
  data: Record<string, unknown>;
  readAt: string | null;
  createdAt: number;
}

export type FeedTarget = { kind: "conversation"; phoneNumberId: string; contactE164: string; parentId: string | null } | { kind: "unknown" };

export interface FeedItem {
  id: string;
  unread: boolean;
  actor: { name: string; photoUrl: string | null; userId: string | null };
  action: string;
  body: string;
  mentions: unknown[];
  where: string | null;
  contactE164: string | null;
  at: number;
  target: FeedTarget;
}

export interface FeedLookups {
  teammate(userId: string): { name: string; photoUrl: string | null } | null;
  /** The contact number of a call, by its server id. */
  callNumber(serverId: string): string | null;
  /** The contact number of a text (sender when inbound, else recipient), by its server id. */
  textNumber(serverId: string): string | null;
  conversationNumber(serverId: string): string | null;
  contactName(e164: string): string | null;
}

const ACTIONS: Record<string, string> = {
  mention: "mentioned you",
  comment_reply: "also commented on this call",
  assignment: "assigned a conversation to you",
};

export const actionText = (type: string) => own(ACTIONS, type) ?? "sent you something";

export function feedItem(row: NotificationRowData, lookups: FeedLookups): FeedItem {
  let actor: FeedItem["actor"];
  if (row.actorKind === "user" && row.actorUserId) {
    const mate = lookups.teammate(row.actorUserId);
    actor = { name: mate?.name ?? "Someone", photoUrl: mate?.photoUrl ?? null, userId: row.actorUserId };
  } else {
    actor = { name: row.actorContactE164 || "Someone", photoUrl: null, userId: null };
  }

  let contactE164: string | null = null;
  if (row.targetId) {
    contactE164 = lookups.callNumber(row.targetId) ?? lookups.textNumber(row.targetId);
  } else if (row.objectType === "conversation" && row.objectId) {
    contactE164 = lookups.conversationNumber(row.objectId);
  }
  const target: FeedTarget =
    row.phoneNumberId && contactE164 ? { kind: "conversation", phoneNumberId: row.phoneNumberId, contactE164, parentId: row.targetId } : { kind: "unknown" };

  const snippet = row.data.snippet;
  const mentions = row.data.mentions;
  return {
    id: row.serverId,
    unread: row.readAt === null,
    actor,
    action: actionText(row.type),
    body: typeof snippet === "string" ? snippet : "",
    mentions: Array.isArray(mentions) ? mentions : [],
    where: contactE164 ? lookups.contactName(contactE164) : null,
    contactE164,
    at: row.createdAt,
    target,
  };
}
