// Rows made from stored records, remade only for records whose values
// changed: every page and every synced call hands over the whole window
// again, and most of it is as it was.
import { callRowFromRecord, type CallRow, type CallRowContext } from "../../../../lib/calls";

type Raw = Record<string, unknown>;

interface CachedRow {
  /** The stored values the row was made from. */
  source: Raw;
  row: CallRow;
}

function sameValues(a: Raw, b: Raw): boolean {
  for (const column in b) if (a[column] !== b[column]) return false;
  for (const column in a) if (!(column in b)) return false;
  return true;
}

/** Turns windows of stored records into rows, keeping the rows of the last window whose records are unchanged. */
export function callRowCache(context: CallRowContext): (records: readonly Raw[]) => CallRow[] {
  let cache = new Map<string, CachedRow>();
  return (records) => {
    const next = new Map<string, CachedRow>();
    const rows = records.map((raw) => {
      const id = String(raw.id ?? "");
      const known = cache.get(id);
      // Stored records change in place, so the values are compared with a copy of what the row was made from.
      const entry = known && sameValues(known.source, raw) ? known : { source: { ...raw }, row: callRowFromRecord(raw, context) };
      next.set(id, entry);
      return entry.row;
    });
    cache = next;
    return rows;
  };
}
