import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import {
  phoneNumbersTable,
  phoneNumberBusinessHoursTable,
  senderIdsTable,
  byoTrunksTable,
  byoTrunkNumbersTable,
} from "../schema/phoneNumbers";
import type { ByoTrunk, PhoneNumber, PhoneNumberBusinessHours } from "../models";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";
import { findByServerId, upsertOneFromService } from "../access/upsert";
import { deleteByScope, deleteWhere } from "../access/deleteWhere";
import { isServiceRecord, serviceTime, type ServiceRecord } from "../access/records";
import { storeTime } from "../access/clock";
import { applyValues } from "../access/write";

const phoneNumbers = tableOperations(phoneNumbersTable.name, standardMapping(phoneNumbersTable, {
  times: "stamp",
  json: ["users", "no_answer_action", "out_of_hours_action"],
  jsonEmptyListWhenMissing: ["ring_targets"],
  extra: (_r, { now }) => ({ detail_synced_at: now }),
}));
export const syncPhoneNumberDetailsFromAPI = phoneNumbers.storeMany("syncPhoneNumberDetailsFromAPI");
export const deletePhoneNumbersBatch = phoneNumbers.deleteMany("deletePhoneNumbersBatch");
export const clearAllPhoneNumbers = phoneNumbers.clearAll("clearAllPhoneNumbers");

/** Stores one detailed number record and returns its row. */
export async function upsertPhoneNumberDetails(record: ServiceRecord): Promise<PhoneNumber> {
  const row = await upsertOneFromService<PhoneNumber, ServiceRecord>(phoneNumbersTable.name, "upsertPhoneNumberDetails", record, phoneNumbers.mapping);
  if (!row) throw new Error("Failed to create phone number with details");
  return row;
}

export function findPhoneNumberByServerId(serverId: string): Promise<PhoneNumber | null> {
  return findByServerId<PhoneNumber>(phoneNumbersTable.name, serverId);
}

// --- business hours: one row per phone number ---

const HOURS = phoneNumberBusinessHoursTable.name;
const hoursMapping = standardMapping(phoneNumberBusinessHoursTable, {
  times: "date",
  json: ["timezone", "days", "out_of_hours_action", "special_dates"],
  extra: (r, { now }) => ({
    created_at: serviceTime(r.created_at) ?? now,
    updated_at: serviceTime(r.updated_at) ?? now,
  }),
});

/** Stores one number's business hours, found by phone number; yields whether a row was created. */
export async function syncPhoneNumberBusinessHoursFromAPI(record: ServiceRecord): Promise<boolean> {
  if (!isServiceRecord(record) || typeof record.phone_number_id !== "string" || record.phone_number_id === "") return false;
  const phoneNumberId = record.phone_number_id;
  return database.write(async () => {
    const collection = database.get<PhoneNumberBusinessHours>(HOURS);
    const [row] = await collection.query(Q.where("phone_number_id", phoneNumberId), Q.take(1)).fetch();
    const now = storeTime();
    if (row) {
      await row.update((r) => applyValues(r, hoursMapping(record, { now, existing: row })));
      return false;
    }
    await collection.create((r) => {
      r._setRaw("server_id", record.id);
      applyValues(r, hoursMapping(record, { now, existing: null }));
    });
    return true;
  }, "syncPhoneNumberBusinessHoursFromAPI");
}

export const clearPhoneNumberBusinessHours = (phoneNumberId: string) =>
  deleteByScope(HOURS, "clearPhoneNumberBusinessHours", "phone_number_id", phoneNumberId);
export const clearAllPhoneNumberBusinessHours = () => deleteWhere(HOURS, "clearAllPhoneNumberBusinessHours", []);

export async function getBusinessHoursByPhoneNumber(phoneNumberId: string): Promise<PhoneNumberBusinessHours | null> {
  if (!phoneNumberId) return null;
  const rows = await database.get<PhoneNumberBusinessHours>(HOURS).query(Q.where("phone_number_id", phoneNumberId), Q.take(1)).fetch();
  return rows[0] ?? null;
}

export function businessHoursToService(row: PhoneNumberBusinessHours) {
  return {
    id: row.serverId,
    phone_number_id: row.phoneNumberId,
    enabled: row.enabled,
    timezone: row.timezone,
    days: row.days,
    out_of_hours_action: row.outOfHoursAction ?? { type: "end_call" },
    special_dates: row.specialDates,
    created_at: row.createdAt.toISOString(),
    updated_at: row.updatedAt.toISOString(),
  };
}

// --- sender IDs and the team's own trunks ---

const senderIds = tableOperations(senderIdsTable.name, standardMapping(senderIdsTable, { times: "none" }));
export const syncSenderIdsFromAPI = senderIds.storeMany("syncSenderIdsFromAPI");
export const deleteSenderIdsBatch = senderIds.deleteMany("deleteSenderIdsBatch");
export const deleteSenderIdsByTeam = senderIds.deleteByScope("deleteSenderIdsByTeam", "team_id");
export const clearAllSenderIds = senderIds.clearAll("clearAllSenderIds");

const byoTrunks = tableOperations(byoTrunksTable.name, standardMapping(byoTrunksTable, { times: "date" }));
export const syncByoTrunksFromAPI = byoTrunks.storeMany("syncByoTrunksFromAPI");
export const deleteByoTrunksBatch = byoTrunks.deleteMany("deleteByoTrunksBatch");
export const deleteByoTrunksByTeam = byoTrunks.deleteByScope("deleteByoTrunksByTeam", "team_id");
export const clearAllByoTrunks = byoTrunks.clearAll("clearAllByoTrunks");
export function upsertByoTrunk(record: ServiceRecord): Promise<ByoTrunk | null> {
  return upsertOneFromService(byoTrunksTable.name, "upsertByoTrunk", record, byoTrunks.mapping);
}

const byoTrunkNumbers = tableOperations(byoTrunkNumbersTable.name, standardMapping(byoTrunkNumbersTable, { times: "created" }));
export const syncByoTrunkNumbersFromAPI = byoTrunkNumbers.storeMany("syncByoTrunkNumbersFromAPI");
export const deleteByoTrunkNumbersBatch = byoTrunkNumbers.deleteMany("deleteByoTrunkNumbersBatch");
export const deleteByoTrunkNumbersByTeam = byoTrunkNumbers.deleteByScope("deleteByoTrunkNumbersByTeam", "team_id");
export const clearAllByoTrunkNumbers = byoTrunkNumbers.clearAll("clearAllByoTrunkNumbers");
