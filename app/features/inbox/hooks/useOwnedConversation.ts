// One conversation's owner and folder, live, for the thread header's ownership controls.
import { Q } from "@nozbe/watermelondb";
import { useMemo } from "react";
import { database, useObservableRecords, type Conversation } from "../../../lib/db";
import type { OwnedConversation } from "../components/OwnershipControls";

export function useOwnedConversation(serverId: string | null): OwnedConversation | null {
  const { records } = useObservableRecords<Conversation>(`owned:${serverId ?? ""}`, () =>
    database
      .get<Conversation>("conversations")
      .query(Q.where("server_id", serverId ?? ""))
      .observeWithColumns(["folder_id", "assignee_id", "phone_number_id", "whatsapp_sender_id"]),
  );
  const record = records[0] ?? null;
  const folderId = record?.folderId ?? null;
  const assigneeId = record?.assigneeId ?? null;
  const phoneNumberId = record?.phoneNumberId ?? null;
  const whatsappSenderId = record?.whatsappSenderId ?? null;
  return useMemo(
    () => (serverId && record ? { id: serverId, folderId, assigneeId, phoneNumberId, whatsappSenderId } : null),
    [serverId, record, folderId, assigneeId, phoneNumberId, whatsappSenderId],
  );
}
