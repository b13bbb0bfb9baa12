import { useMemo } from "react";
import type { Model } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useStore } from "zustand";
import { database, observeSortedWindow, usePagedRecords } from "../../../../lib/db";
import { callRowFromRecord, type CallRow, type CallRowContext, type FilterConfiguration } from "../../../../lib/calls";
import { usePermissions } from "../../../../lib/profile";
import { currentUserStore } from "../../../../lib/stores/current-user-store";
import { useContactNames } from "../../../contacts";
import { callsQueryClauses, callsQueryKey, CALLS_PAGE_SIZE, type CallsQuery } from "../model/callsQuery";

type Raw = Record<string, unknown>;

export interface CallRows {
  rows: CallRow[];
  loaded: boolean;
  hasMore: boolean;
  loadMore(): void;
  onVisibleEndChange(lastVisibleRow: number): void;
}

const MINUTE = 60_000;

/** The page's calls, 200 at a time, newest first. */
export function useCallRows(query: CallsQuery, configuration: FilterConfiguration): CallRows {
  const { canPlayRecordings } = usePermissions();
  const viewerUserId = useStore(currentUserStore, (s) => s.userId);
  const contactNames = useContactNames();
  const key = callsQueryKey(query);
  const paged = usePagedRecords<Raw>(
    key,
    (limit) => {
      const now = new Date();
      // The order is read once per query, table change and minute (rules on relative days move with the clock).
      const orderKey = `${key}\u0000${configuration.order.join(",")}\u0000${Math.floor(now.getTime() / MINUTE)}`;
      return observeSortedWindow(database.get<Model>("call_history"), orderKey, callsQueryClauses(query, now, configuration), limit).pipe(
        map((records) => records.map((r) => r._raw as unknown as Raw)),
      );
    },
    CALLS_PAGE_SIZE,
  );
  const rowsOf = useCallRowCache({ contactNames, viewerUserId, canPlayRecordings });
  const rows = useMemo(() => rowsOf(paged.records), [rowsOf, paged.records]);
  return { rows, loaded: paged.loaded, hasMore: paged.hasMore, loadMore: paged.loadMore, onVisibleEndChange: paged.onVisibleEndChange };
}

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

/**
 * Rows made from stored records, remade only for records whose values
 * changed: every page and every synced call hands over the whole window
 * again, and most of it is as it was.
 */
function useCallRowCache({ contactNames, viewerUserId, canPlayRecordings }: CallRowContext): (records: readonly Raw[]) => CallRow[] {
  // Another context makes other rows: the cache starts again with it.
  return useMemo(() => {
    let cache = new Map<string, CachedRow>();
    return (records: readonly Raw[]) => {
      const previous = cache;
      const next = new Map<string, CachedRow>();
      const rows = records.map((raw) => {
        const id = String(raw.id ?? "");
        const known = previous.get(id);
        // Stored records change in place, so the values are compared with a copy of what the row was made from.
        const entry = known && sameValues(known.source, raw) ? known : { source: { ...raw }, row: callRowFromRecord(raw, { contactNames, viewerUserId, canPlayRecordings }) };
        next.set(id, entry);
        return entry.row;
      });
      cache = next;
      return rows;
    };
  }, [contactNames, viewerUserId, canPlayRecordings]);
}
