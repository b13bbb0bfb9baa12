import type { Q } from "@nozbe/watermelondb";
import type { TableMapping } from "./mapping";
import type { ServiceRecord } from "./records";
import { upsertFromService, type UpsertResult } from "./upsert";
import { deleteByScope, deleteByServerIds, deleteWhere } from "./deleteWhere";

/** The four operations every service-filled table has, each named by its write name. */
export function tableOperations<R extends ServiceRecord = ServiceRecord>(table: string, mapping: TableMapping<R>) {
  return {
    table,
    mapping,
    storeMany:
      (writeName: string) =>
      (records: readonly R[]): Promise<UpsertResult> =>
        upsertFromService(table, writeName, records, mapping),
    deleteMany:
      (writeName: string) =>
      (serverIds: readonly string[]): Promise<number> =>
        deleteByServerIds(table, writeName, serverIds),
    deleteByScope:
      (writeName: string, column: string, extra: readonly Q.Clause[] = []) =>
      (scopeId: string | null | undefined): Promise<number> =>
        deleteByScope(table, writeName, column, scopeId, extra),
    clearAll:
      (writeName: string) =>
      (): Promise<number> =>
        deleteWhere(table, writeName, []),
  };
}
