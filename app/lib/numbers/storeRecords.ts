import { upsertPhoneNumberDetails, type ServiceRecord } from "../db";

export function isServiceRecordLike(value: unknown): value is ServiceRecord {
  return typeof value === "object" && value !== null && typeof (value as { id?: unknown }).id === "string" && (value as { id: string }).id !== "";
}

export async function storeNumberRecord(record: ServiceRecord): Promise<void> {
  await upsertPhoneNumberDetails(record);
}
