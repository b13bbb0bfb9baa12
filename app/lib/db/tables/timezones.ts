import { Q } from "@nozbe/watermelondb";
import { database } from "../database";
import { timezonesTable } from "../schema/teamAndUser";
import type { Timezone } from "../models";
import { serverIdSet } from "../access/deleteWhere";
import { standardMapping } from "../access/mapping";
import { tableOperations } from "../access/tableOperations";

const TABLE = timezonesTable.name;
const ops = tableOperations(TABLE, standardMapping(timezonesTable, { times: "none" }));

export const syncTimezonesFromAPI = ops.storeMany("syncTimezonesFromAPI");
export const deleteTimezonesBatch = ops.deleteMany("deleteTimezonesBatch");
export const clearTimezones = ops.clearAll("clearTimezones");

/** Deletes one time zone by service id; fails when it is not stored. */
export async function deleteTimezone(id: string): Promise<void> {
  await database.write(async () => {
    const rows = await database.get<Timezone>(TABLE).query(Q.where("server_id", id)).fetch();
    if (rows.length === 0) throw new Error(`Timezone with id ${id} not found`);
    await database.batch(rows.map((row) => row.prepareDestroyPermanently()));
  }, "deleteTimezone");
}

export function timezoneServerIds(): Promise<Set<string>> {
  return serverIdSet(TABLE);
}

export interface ServiceTimezone {
  id: string;
  name: string;
  timezone_identifier: string;
  utc_offset: string;
}

export function timezoneToService(row: Timezone): ServiceTimezone {
  return { id: row.serverId, name: row.name, timezone_identifier: row.timezoneIdentifier, utc_offset: row.utcOffset };
}
