// Live rows of `conversations` of one kind, newest activity first.
import { useMemo } from "react";
import { Q } from "@nozbe/watermelondb";
import { database, useObservableRecords, type Conversation } from "../../../lib/db";
import { rowOf, type ConversationKind, type ConversationRow } from "../model/rows";

const OBSERVED: Record<ConversationKind, string[]> = {
  phone: ["last_item_at", "last_item_kind", "last_item_id", "last_item", "folder_id", "assignee_id"],
  whatsapp: ["last_item_at", "last_item_kind", "last_item_id", "last_item", "folder_id", "assignee_id", "contact_wa_id", "whatsapp_sender_id", "window_expires_at"],
  team: ["last_item_at", "last_item_kind", "last_item_id", "last_item", "folder_id", "member_ids", "title", "is_group"],
};

export function useConversationRows(kind: ConversationKind, numberIds: readonly string[] | null = null): { rows: ConversationRow[]; loaded: boolean } {
  const ids = numberIds ? [...new Set(numberIds)].sort() : null;
  const key = `${kind}:${ids ? ids.join(",") : "*"}`;
  const { records, loaded } = useObservableRecords<Conversation>(key, () =>
    database
      .get<Conversation>("conversations")
      .query(Q.where("kind", kind), ...(ids ? [Q.where("phone_number_id", Q.oneOf(ids))] : []), Q.sortBy("last_item_at", Q.desc))
      .observeWithColumns(OBSERVED[kind]),
  );
  const rows = useMemo(() => records.map(rowOf), [records]);
  return { rows, loaded };
}
