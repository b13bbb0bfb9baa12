import type { Model } from "@nozbe/watermelondb";
import type { TableDefinition } from "../schema/columns";
import { jsonText, serviceTime, textOrNull, type ServiceRecord } from "./records";

export interface MappingContext {
  /** One store time for the whole call. */
  now: number;
  /** The row being updated, or null when the record creates one. */
  existing: Model | null;
}

/** Column values of one service record; `server_id` is set by the store on creation. */
export type TableMapping<R = ServiceRecord> = (record: R, context: MappingContext) => Record<string, unknown>;

/**
 * How a table keeps `created_at` / `updated_at`:
 * - "stamp": local times. `created_at` when the row is first stored, `updated_at` on every store.
 * - "date": the record's own times (the store time when missing; `updated_at` falls back to `created_at`).
 * - "created": only `created_at` is taken (record time, else the store time).
 * - "createdKeepLocalUpdate": `created_at` from the record, `updated_at` the store time.
 * Tables without those columns need none.
 */
export type TimeRule = "stamp" | "date" | "created" | "createdKeepLocalUpdate" | "none";

export interface StandardMappingOptions<R> {
  times: TimeRule;
  /** Columns stored as the JSON text of the record's value. */
  json?: readonly string[];
  /** JSON columns whose missing value is stored as an empty list. */
  jsonEmptyListWhenMissing?: readonly string[];
  /** Columns the stores never write. */
  notWritten?: readonly string[];
  /** Values used when the record's field is missing (undefined or null). */
  defaults?: Readonly<Record<string, unknown>>;
  /** Final adjustments; return the values to add or replace. */
  extra?: (record: R, context: MappingContext) => Record<string, unknown>;
}

const MANAGED = new Set(["server_id", "created_at", "updated_at", "api_created_at", "api_updated_at", "synced_at"]);

/** The table's default mapping: every column takes the record's field of the same name. */
export function standardMapping<R extends Record<string, unknown> = ServiceRecord>(
  table: TableDefinition,
  options: StandardMappingOptions<R>,
): TableMapping<R> {
  const names = new Set(table.columns.map((c) => c.name));
  const json = new Set([...(options.json ?? []), ...(options.jsonEmptyListWhenMissing ?? [])]);
  const emptyList = new Set(options.jsonEmptyListWhenMissing ?? []);
  const skipped = new Set(options.notWritten ?? []);
  const defaults = options.defaults ?? {};
  const plain = table.columns.map((c) => c.name).filter((n) => !MANAGED.has(n) && !skipped.has(n));
  for (const name of [...json, ...skipped, ...Object.keys(defaults)]) {
    if (!names.has(name)) throw new Error(`mapping of ${table.name} names unknown column ${name}`);
  }

  return (record, context) => {
    const values: Record<string, unknown> = {};
    for (const name of plain) {
      let value = record[name];
      if ((value === undefined || value === null) && name in defaults) value = defaults[name];
      if (json.has(name)) {
        values[name] = value === undefined || value === null ? (emptyList.has(name) ? "[]" : null) : jsonText(value);
      } else {
        values[name] = value === undefined ? null : value;
      }
    }
    if (names.has("api_created_at") && !skipped.has("api_created_at")) values.api_created_at = textOrNull(record.created_at);
    if (names.has("api_updated_at") && !skipped.has("api_updated_at")) values.api_updated_at = textOrNull(record.updated_at);
    if (names.has("synced_at")) values.synced_at = context.now;
    Object.assign(values, timeValues(options.times, record, context));
    return options.extra ? Object.assign(values, options.extra(record, context)) : values;
  };
}

function timeValues(rule: TimeRule, record: Record<string, unknown>, { now, existing }: MappingContext): Record<string, unknown> {
  switch (rule) {
    case "stamp":
      return existing ? { updated_at: now } : { created_at: now, updated_at: now };
    case "date": {
      const created = serviceTime(record.created_at) ?? now;
      return { created_at: created, updated_at: serviceTime(record.updated_at) ?? created };
    }
    case "created":
      return { created_at: serviceTime(record.created_at) ?? now };
    case "createdKeepLocalUpdate":
      return { created_at: serviceTime(record.created_at) ?? now, updated_at: now };
    case "none":
      return {};
  }
}
