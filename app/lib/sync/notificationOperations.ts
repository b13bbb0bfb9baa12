// Store operations of the notifications table that history sync applies through.
import { Q } from "@nozbe/watermelondb";
import { deleteWhere, type ServiceRecord } from "../db";
import { deleteByServerIds } from "../db/access/deleteWhere";
import { serviceTime, textOrNull } from "../db/access/records";
import { upsertFromService } from "../db/access/upsert";

const TABLE = "notifications";

const TEXT_COLUMNS = [
  "type", "category", "priority", "actor_kind", "object_type", "object_id", "group_key",
] as const;
const OPTIONAL_COLUMNS = [
  "actor_user_id", "actor_contact_e164", "target_type", "target_id", "phone_number_id", "conversation_id", "read_at", "dismissed_at",
] as const;

function notificationMapping(record: ServiceRecord, { now }: { now: number }): Record<string, unknown> {
  const values: Record<string, unknown> = {};
  for (const column of TEXT_COLUMNS) values[column] = typeof record[column] === "string" ? record[column] : "";
  for (const column of OPTIONAL_COLUMNS) values[column] = textOrNull(record[column]);
  values.data = JSON.stringify(record.data ?? {});
  values.created_at = serviceTime(record.created_at) ?? now;
  values.synced_at = now;
  return values;
}

export const syncNotificationsFromSync = (records: readonly ServiceRecord[]) =>
  upsertFromService(TABLE, "syncNotificationsFromSync", records, notificationMapping);
export const deleteNotificationsBatch = (serverIds: readonly string[]) =>
  deleteByServerIds(TABLE, "deleteNotificationsBatch", serverIds);
export const deleteNotificationsByPhoneNumber = (phoneNumberId: string) =>
  phoneNumberId ? deleteWhere(TABLE, "deleteNotificationsByPhoneNumber", [Q.where("phone_number_id", phoneNumberId)]) : Promise.resolve(0);
export const clearAllNotifications = () => deleteWhere(TABLE, "clearAllNotifications", []);
