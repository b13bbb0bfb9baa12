// "Mark as read" on a phone conversation: its calls and texts up to the row's
// last activity, and the comment threads under them that mention the viewer.
import { Q, type Model } from "@nozbe/watermelondb";
import { database } from "../../../lib/db";
import { getCurrentUserId } from "../../../lib/stores/current-user-store";
import { mentionsUser, parentContacts } from "./counts";
import { markSeen, readBaseline } from "./seen";

export interface MarkReadInput {
  phoneNumberId: string;
  contactE164: string;
  tipMs: number | null | undefined;
}

export interface MarkReadOptions {
  /**
   * Marks the matching unread notifications read (local first, the service
   * after); given by the activity feed, which owns notifications.
   */
  markNotificationsRead?: (serverIds: readonly string[]) => Promise<unknown>;
}

const str = (v: unknown) => (typeof v === "string" ? v : "");

type NotificationReader = NonNullable<MarkReadOptions["markNotificationsRead"]>;
let connectedReader: NotificationReader | null = null;

/** The home connects the activity feed's reader, used when a caller gives none (the row menus). */
export function connectNotificationReads(reader: NotificationReader | null): void {
  connectedReader = reader;
}

async function parentsOf(ids: readonly string[]) {
  if (ids.length === 0) return new Map();
  const [calls, texts] = await Promise.all([
    database.get<Model>("call_history").query(Q.where("server_id", Q.oneOf([...ids]))).fetch(),
    database.get<Model>("sms_messages").query(Q.where("server_id", Q.oneOf([...ids]))).fetch(),
  ]);
  return parentContacts(calls, texts);
}

export async function markConversationRead({ phoneNumberId, contactE164, tipMs }: MarkReadInput, options: MarkReadOptions = {}): Promise<void> {
  if (typeof tipMs === "number" && Number.isFinite(tipMs)) await markSeen(contactE164, tipMs);
  const baseline = await readBaseline();
  if (baseline === null) return;
  const viewerId = getCurrentUserId();
  if (viewerId) {
    const comments = await database
      .get<Model>("comments")
      .query(Q.where("phone_number_id", phoneNumberId), Q.where("created_at", Q.gt(baseline)), Q.where("user_id", Q.notEq(viewerId)))
      .fetch();
    const mine = comments.filter((c) => mentionsUser(c._getRaw("mentions"), viewerId));
    const parents = await parentsOf([...new Set(mine.map((c) => str(c._getRaw("parent_id"))))]);
    const newest = new Map<string, number>();
    for (const c of mine) {
      const parentId = str(c._getRaw("parent_id"));
      if (parents.get(parentId)?.contactE164 !== contactE164) continue;
      newest.set(parentId, Math.max(newest.get(parentId) ?? 0, c._getRaw("created_at") as number));
    }
    for (const [parentId, at] of newest) await markSeen(`comments:${parentId}`, at);
  }
  const markNotificationsRead = options.markNotificationsRead ?? connectedReader;
  if (markNotificationsRead) {
    const unread = await database.get<Model>("notifications").query(Q.where("phone_number_id", phoneNumberId), Q.where("read_at", null)).fetch();
    const parents = await parentsOf([...new Set(unread.map((n) => str(n._getRaw("target_id"))).filter(Boolean))]);
    const ids = unread.filter((n) => parents.get(str(n._getRaw("target_id")))?.contactE164 === contactE164).map((n) => str(n._getRaw("server_id")));
    if (ids.length > 0) await markNotificationsRead(ids);
  }
}
