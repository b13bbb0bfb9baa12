import { saveLocalDatabase, syncPhoneNumberBusinessHoursFromAPI, upsertPhoneNumberDetails, type ServiceRecord } from "../db";
import { logger } from "../log";

const log = logger.child({ module: "NumberWrites" });

export function isServiceRecordLike(value: unknown): value is ServiceRecord {
  return typeof value === "object" && value !== null && typeof (value as { id?: unknown }).id === "string" && (value as { id: string }).id !== "";
}

/**
 * Waits until what a confirmed write stored is on disk, so a reload right
 * after its success toast still shows it. A failed save is only logged: the
 * service holds the change and the number screens read it again when they open.
 */
export async function persistConfirmed(): Promise<void> {
  try {
    await saveLocalDatabase();
  } catch (error) {
    log.warn("Failed to write the local database to storage", { error: error instanceof Error ? error.message : String(error) });
  }
}

/** Stores the number's record as a write returned it, on disk before this resolves. */
export async function storeNumberRecord(record: ServiceRecord): Promise<void> {
  await upsertPhoneNumberDetails(record);
  await persistConfirmed();
}

/** Stores the number's business hours as a write returned them, on disk before this resolves. */
export async function storeBusinessHoursRecord(record: ServiceRecord, numberId: string): Promise<void> {
  await syncPhoneNumberBusinessHoursFromAPI({ ...record, phone_number_id: (record.phone_number_id as string) ?? numberId });
  await persistConfirmed();
}
