import { useMemo } from "react";
import type { Model } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useStore } from "zustand";
import { database, observeSortedWindow, usePagedRecords } from "../../../../lib/db";
import type { CallRow, FilterConfiguration } from "../../../../lib/calls";
import { usePermissions } from "../../../../lib/profile";
import { currentUserStore } from "../../../../lib/stores/current-user-store";
import { useContactNames } from "../../../contacts";
import { callsQueryClauses, callsQueryKey, CALLS_PAGE_SIZE, type CallsQuery } from "../model/callsQuery";
import { callRowCache } from "../model/rowCache";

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
  // Another context makes other rows: the cache starts again with it.
  const rowsOf = useMemo(() => callRowCache({ contactNames, viewerUserId, canPlayRecordings }), [contactNames, viewerUserId, canPlayRecordings]);
  const rows = useMemo(() => rowsOf(paged.records), [rowsOf, paged.records]);
  return { rows, loaded: paged.loaded, hasMore: paged.hasMore, loadMore: paged.loadMore, onVisibleEndChange: paged.onVisibleEndChange };
}
