import { Q } from "@nozbe/watermelondb";
import { database, useObservableCount } from "../db";
import { phoneNumbersTable } from "../db/schema/phoneNumbers";

/** The texting states in which a line can send a text. */
export const TEXTING_STATUSES = ["supported", "enabled", "send_only"] as const;

const build = () =>
  database.get(phoneNumbersTable.name).query(Q.where("sms_status", Q.oneOf([...TEXTING_STATUSES]))).observeCount(false);

/** True while at least one stored number can text. */
export function useHasTextingLines(): boolean {
  return useObservableCount("texting-lines", build).count > 0;
}
