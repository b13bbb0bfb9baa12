// The pages' local database: the instance, its models, the live reads and the per-table operations.
export { database, createLocalDatabase } from "./database";
export { DATABASE_NAME, SYNC_CURSOR_KEY } from "./names";
export { getSyncCursor, setSyncCursor, clearSyncCursor } from "./syncCursor";
export { SCHEMA_VERSION, schema, tableDefinitions, type TableName } from "./schema";
export { migrations } from "./schema/migrations";
export * from "./models";
export type { QueueAgent, JsonObjectOrList } from "./models/jsonRules";

export { getDatabaseGeneration, onDatabaseReset, useDatabaseGeneration } from "./access/generation";
export { useObservableRecords, useObservableCount, type ObservedRecords } from "./access/useObservableRecords";
export { usePagedRecords, type PagedRecords } from "./access/usePagedRecords";
export { observeAllColumns } from "./access/observe";
export { observeSortedWindow } from "./access/sortedWindow";
export { contains, containsPattern } from "./access/contains";
export { createTableStore, useTableStore, type TableStore, type TableSnapshot } from "./access/tableStore";
export { upsertFromService, type UpsertResult } from "./access/upsert";
export { deleteWhere, serverIdSet } from "./access/deleteWhere";
export type { ServiceRecord } from "./access/records";
export type { TableMapping } from "./access/mapping";
export { wipeLocalDatabase } from "./access/wipe";
export { saveLocalDatabase } from "./access/persist";

export * from "./tables/callHistory";
export type { CallLog, CallTranscript } from "./tables/callLog";
export * from "./tables/calls";
export * from "./tables/contacts";
export * from "./tables/conversations";
export * from "./tables/messages";
export * from "./tables/phoneNumbers";
export * from "./tables/receptionist";
export * from "./tables/ringTones";
export * from "./tables/singleRows";
export * from "./tables/team";
export * from "./tables/teamMedia";
export * from "./tables/teamUsers";
export * from "./tables/timezones";
export * from "./tables/webhooks";
export type { ServiceReply, ListOperation } from "./tables/reply";
