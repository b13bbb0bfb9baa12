import { Q, type Model } from "@nozbe/watermelondb";
import { database } from "../database";
import { storeTime } from "./clock";
import type { TableMapping } from "./mapping";
import { isServiceRecord, type ServiceRecord } from "./records";
import { applyValues } from "./write";

export interface UpsertResult {
  newCount: number;
  updatedCount: number;
}

/** The last record of each id, in order of first appearance; records without a text id are left out. */
export function lastRecordPerId<R extends ServiceRecord>(records: readonly R[]): R[] {
  const byId = new Map<string, R>();
  for (const record of records) {
    if (isServiceRecord(record)) byId.set(record.id, record);
  }
  return [...byId.values()];
}

/**
 * Stores service records: rows are found by `server_id` and updated, or
 * created with `server_id` set. One query and one batch in one write.
 */
export async function upsertFromService<R extends ServiceRecord>(
  table: string,
  writeName: string,
  records: readonly R[],
  mapping: TableMapping<R>,
): Promise<UpsertResult> {
  const unique = lastRecordPerId(records);
  if (unique.length === 0) return { newCount: 0, updatedCount: 0 };
  return database.write(async () => {
    const collection = database.get<Model>(table);
    const existing = await collection.query(Q.where("server_id", Q.oneOf(unique.map((r) => r.id)))).fetch();
    const byServerId = new Map<string, Model>();
    for (const row of existing) {
      const serverId = row._getRaw("server_id") as string;
      if (!byServerId.has(serverId)) byServerId.set(serverId, row);
    }
    const now = storeTime();
    let newCount = 0;
    const prepared = unique.map((record) => {
      const row = byServerId.get(record.id);
      if (row) return row.prepareUpdate((r) => applyValues(r, mapping(record, { now, existing: row })));
      newCount += 1;
      // Built from one raw object (sanitized once) rather than column by column:
      // creation is the bulk of a first sync. The mapping sets every time column.
      return collection.prepareCreateFromDirtyRaw({ ...mapping(record, { now, existing: null }), server_id: record.id });
    });
    await database.batch(prepared);
    return { newCount, updatedCount: unique.length - newCount };
  }, writeName);
}

/** Stores one record and reads its row back (null when it cannot be found afterwards). */
export async function upsertOneFromService<M extends Model, R extends ServiceRecord>(
  table: string,
  writeName: string,
  record: R,
  mapping: TableMapping<R>,
): Promise<M | null> {
  await upsertFromService(table, writeName, [record], mapping);
  return findByServerId<M>(table, record.id);
}

export async function findByServerId<M extends Model>(table: string, serverId: string): Promise<M | null> {
  if (!serverId) return null;
  const rows = await database.get<M>(table).query(Q.where("server_id", serverId), Q.take(1)).fetch();
  return rows[0] ?? null;
}
