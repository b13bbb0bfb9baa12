import { useMemo } from "react";
import { Q, type Model } from "@nozbe/watermelondb";
import { map } from "rxjs";
import { useStore } from "zustand";
import { CALL_ROW_WATCHED_COLUMNS, database, usePagedRecords } from "../../../../lib/db";
import { callRowFromRecord, type CallRow, type FilterConfiguration } from "../../../../lib/calls";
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

/** The page's calls, 200 at a time, newest first. */
export function useCallRows(query: CallsQuery, configuration: FilterConfiguration): CallRows {
  const { canPlayRecordings } = usePermissions();
  const viewerUserId = useStore(currentUserStore, (s) => s.userId);
  const contactNames = useContactNames();
  const key = callsQueryKey(query);
  const paged = usePagedRecords<Raw>(
    key,
    (limit) => {
      const clauses = callsQueryClauses(query, new Date(), configuration);
      return database
        .get<Model>("call_history")
        .query(...clauses, Q.take(limit))
        .observeWithColumns([...CALL_ROW_WATCHED_COLUMNS])
        .pipe(map((records) => records.map((r) => r._raw as unknown as Raw)));
    },
    CALLS_PAGE_SIZE,
  );
  const rows = useMemo(
    () => paged.records.map((raw) => callRowFromRecord(raw, { contactNames, viewerUserId, canPlayRecordings })),
    [paged.records, contactNames, viewerUserId, canPlayRecordings],
  );
  return { rows, loaded: paged.loaded, hasMore: paged.hasMore, loadMore: paged.loadMore, onVisibleEndChange: paged.onVisibleEndChange };
}
