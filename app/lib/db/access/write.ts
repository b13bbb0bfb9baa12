import type { Model } from "@nozbe/watermelondb";

/** Writes column values onto a record inside its create/update builder. */
export function applyValues(record: Model, values: Record<string, unknown>): void {
  for (const [column, value] of Object.entries(values)) {
    record._setRaw(column, value as never);
  }
}

/**
 * An update that must not move `updated_at`. The library stamps `updated_at`
 * on every update of a model that has the column; on tables that hold the
 * service's own times there, a purely local change (a contact copy on a call
 * row, a role change) keeps the service's time.
 */
export function prepareLocalUpdate<M extends Model>(record: M, values: Record<string, unknown>): M {
  const before = record._getRaw("updated_at");
  return record.prepareUpdate((r) => {
    applyValues(r, values);
    if (before !== undefined) r._setRaw("updated_at", before);
  });
}
