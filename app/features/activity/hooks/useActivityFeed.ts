import { Q, type Model } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { database, useObservableCount, useObservableRecords, type Notification } from "../../../lib/db";
import { feedItem, type FeedItem, type FeedLookups, type NotificationRowData } from "../feedItem";

export const FEED_LIMIT = 50;

const observeFeed = () =>
  database
    .get<Notification>("notifications")
    .query(Q.where("dismissed_at", null), Q.sortBy("created_at", Q.desc), Q.take(FEED_LIMIT))
    .observeWithColumns(["read_at", "dismissed_at"]);

const observeUnread = () => database.get<Notification>("notifications").query(Q.where("read_at", null), Q.where("dismissed_at", null)).observeCount(false);

/** Unread, undismissed notifications: the sidebar's badge. */
export function useUnreadNotificationCount(): number {
  return useObservableCount("activity-unread", observeUnread).count;
}

const raw = (row: Model, column: string) => row._getRaw(column) as string | null;
const text = (row: Model, column: string) => raw(row, column) ?? "";

function rowData(row: Notification): NotificationRowData {
  const data = row.data;
  return {
    serverId: text(row, "server_id"),
    type: text(row, "type"),
    actorKind: text(row, "actor_kind"),
    actorUserId: raw(row, "actor_user_id"),
    actorContactE164: raw(row, "actor_contact_e164"),
    objectType: text(row, "object_type"),
    objectId: text(row, "object_id"),
    targetType: raw(row, "target_type"),
    targetId: raw(row, "target_id"),
    phoneNumberId: raw(row, "phone_number_id"),
    data: data && typeof data === "object" && !Array.isArray(data) ? (data as Record<string, unknown>) : {},
    readAt: raw(row, "read_at"),
    createdAt: row._getRaw("created_at") as number,
  };
}

/** Rows of a table whose column is among the ids, re-read when the ids change. */
function useRowsAmong(table: string, column: string, ids: readonly string[]): Model[] {
  const key = ids.length ? `${table}:${column}:${[...ids].sort().join(",")}` : null;
  return useObservableRecords(key, () => database.get<Model>(table).query(Q.where(column, Q.oneOf([...ids]))).observe()).records;
}

export function useActivityFeed(): { items: FeedItem[]; loaded: boolean } {
  const { records, loaded } = useObservableRecords("activity-feed", observeFeed);
  const rows = useMemo(() => records.map(rowData), [records]);
  const targetIds = useMemo(() => [...new Set(rows.map((r) => r.targetId).filter((id): id is string => Boolean(id)))], [rows]);
  const conversationIds = useMemo(() => [...new Set(rows.filter((r) => !r.targetId && r.objectType === "conversation" && r.objectId).map((r) => r.objectId))], [rows]);
  const actorIds = useMemo(() => [...new Set(rows.map((r) => r.actorUserId).filter((id): id is string => Boolean(id)))], [rows]);

  const calls = useRowsAmong("call_history", "server_id", targetIds);
  const texts = useRowsAmong("sms_messages", "server_id", targetIds);
  const conversations = useRowsAmong("conversations", "server_id", conversationIds);
  const mates = useRowsAmong("team_users", "user_id", actorIds);

  const numbers = useMemo(() => {
    const callNumbers = new Map(calls.map((c) => [text(c, "server_id"), raw(c, "phone_e164")]));
    const textNumbers = new Map(texts.map((t) => [text(t, "server_id"), text(t, "direction") === "inbound" ? raw(t, "from_e164") : raw(t, "to_e164")]));
    const conversationNumbers = new Map(conversations.map((c) => [text(c, "server_id"), raw(c, "contact_e164")]));
    return { callNumbers, textNumbers, conversationNumbers };
  }, [calls, texts, conversations]);
  const contactNumbers = useMemo(
    () => [...new Set([...numbers.callNumbers.values(), ...numbers.textNumbers.values(), ...numbers.conversationNumbers.values()].filter((n): n is string => Boolean(n)))],
    [numbers],
  );
  const contacts = useRowsAmong("contacts", "phone_e164", contactNumbers);

  const items = useMemo(() => {
    const names = new Map<string, string>();
    for (const c of contacts) {
      if (c._getRaw("is_deleted") === true) continue;
      const name = `${text(c, "first_name")} ${text(c, "last_name")}`.trim();
      if (name) names.set(text(c, "phone_e164"), name);
    }
    const teammates = new Map(mates.map((m) => [text(m, "user_id"), { name: text(m, "name").trim() || text(m, "email").split("@")[0] || "Teammate", photoUrl: raw(m, "profile_photo_url") }]));
    const lookups: FeedLookups = {
      teammate: (id) => teammates.get(id) ?? null,
      callNumber: (id) => numbers.callNumbers.get(id) ?? null,
      textNumber: (id) => numbers.textNumbers.get(id) ?? null,
      conversationNumber: (id) => numbers.conversationNumbers.get(id) ?? null,
      contactName: (e164) => names.get(e164) ?? null,
    };
    return rows.map((row) => feedItem(row, lookups));
  }, [rows, numbers, contacts, mates]);

  return { items, loaded };
}
