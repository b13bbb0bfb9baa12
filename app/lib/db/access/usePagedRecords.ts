import { useCallback, useEffect, useRef, useState } from "react";
import type { Observable } from "rxjs";
import { useDatabaseGeneration } from "./generation";
import { readPagedCache, writePagedCache } from "./pagedCache";

export interface PagedRecords<T> {
  records: T[];
  loaded: boolean;
  hasMore: boolean;
  loadMore: () => void;
  onVisibleEndChange: (lastVisibleIndex: number) => void;
}

interface WindowState<T> {
  rows: readonly T[];
  /** The limit the rows were read at; -1 before anything was read. */
  readAt: number;
  key: string | null;
}

interface LimitState {
  key: string | null | undefined;
  pageSize: number;
  limit: number;
}

const EMPTY: WindowState<never> = { rows: [], readAt: -1, key: null };

function stateFromCache<T>(key: string | null | undefined, pageSize: number): WindowState<T> {
  const cached = key ? readPagedCache(key) : undefined;
  if (!key || !cached) return EMPTY;
  return { rows: cached.slice(0, pageSize + 1) as T[], readAt: pageSize, key };
}

/**
 * A growing window over a live query: the query is built for limit + 1 rows
 * (the extra row tells that more exist), grows a page at a time and shrinks
 * back when the user scrolls up, so it holds about two pages past what is seen.
 */
export function usePagedRecords<T>(
  key: string | null | undefined,
  build: (limit: number) => Observable<T[]>,
  pageSize = 20,
): PagedRecords<T> {
  const generation = useDatabaseGeneration();
  const buildRef = useRef(build);
  buildRef.current = build;

  const [limitState, setLimitState] = useState<LimitState>({ key, pageSize, limit: pageSize });
  const limit = limitState.key === key && limitState.pageSize === pageSize ? limitState.limit : pageSize;

  const [stored, setStored] = useState<WindowState<T>>(() => stateFromCache<T>(key, pageSize));
  const state: WindowState<T> = !key ? EMPTY : stored.key === key ? stored : stateFromCache<T>(key, pageSize);

  useEffect(() => {
    if (!key) return;
    const subscription = buildRef.current(limit + 1).subscribe((rows) => {
      writePagedCache(key, rows);
      setStored({ rows, readAt: limit, key });
    });
    return () => subscription.unsubscribe();
  }, [key, limit, generation]);

  // Read by the callbacks, so two calls before the next render see the first one's effect.
  const current = useRef({ key, limit, state, pageSize });
  current.current = { key, limit, state, pageSize };

  const loadMore = useCallback(() => {
    const { key: k, limit: l, state: s, pageSize: p } = current.current;
    if (!k || s.key !== k || s.readAt !== l || s.rows.length <= l) return;
    current.current = { ...current.current, limit: l + p };
    setLimitState({ key: k, pageSize: p, limit: l + p });
  }, []);

  const onVisibleEndChange = useCallback((lastVisibleIndex: number) => {
    const { key: k, limit: l, pageSize: p } = current.current;
    const target = (Math.floor(lastVisibleIndex / p) + 2) * p;
    if (target > l - p) return;
    current.current = { ...current.current, limit: target };
    setLimitState({ key: k, pageSize: p, limit: target });
  }, []);

  return {
    records: (state.rows.length > limit ? state.rows.slice(0, limit) : state.rows) as T[],
    loaded: key ? state.key === key : true,
    hasMore: state.readAt >= 0 && state.rows.length > state.readAt,
    loadMore,
    onVisibleEndChange,
  };
}
