import { Q } from "@nozbe/watermelondb";
import { database, useObservableRecords, type PhoneNumber } from "../db";
import { phoneNumbersTable } from "../db/schema/phoneNumbers";
import { useFlag } from "../flags";

/**
 * Whether a text from this number may carry attachments: only while picture
 * messages are on for the workspace and the number's MMS is enabled; false
 * until the number is stored.
 */
export function useMmsAttachments(phoneNumberId: string | null | undefined): boolean {
  const flagOn = useFlag("enable_mms_web");
  const { records } = useObservableRecords(flagOn && phoneNumberId ? `num-mms:${phoneNumberId}` : null, () =>
    database.get<PhoneNumber>(phoneNumbersTable.name).query(Q.where("server_id", phoneNumberId!), Q.take(1)).observeWithColumns(["mms_status"]),
  );
  return flagOn && records[0]?.mmsStatus === "enabled";
}
