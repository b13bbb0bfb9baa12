// Reading the pool of numbers for sale, page by page, for one country,
// search text and capability. Fresh for the whole opening of the dialog: not
// read again on focus or reconnect; the last results stay while a new search
// loads.
import { keepPreviousData, useInfiniteQuery } from "@tanstack/react-query";
import { listAvailablePool, queryClient } from "../../../lib/api";
import { replyData } from "../../../lib/compliance";
import type { PoolNumber, PoolPage, SuggestedCountry, Included } from "./model";

export const POOL_KEY = ["phone-numbers", "pool"] as const;
const PAGE_SIZE = 20;

export const poolKey = (dialCode: string, search: string, capabilities: string) => [...POOL_KEY, "available", dialCode, search.trim(), capabilities] as const;

export interface PoolSearch {
  numbers: PoolNumber[];
  suggested: SuggestedCountry[];
  included: Included | null;
  isLoading: boolean;
  isError: boolean;
  /** The search these rows answer: a pick belongs to the list it was made in. */
  key: string;
  /** The rows shown are an earlier search's, kept while this one loads: they cannot be picked. */
  replacing: boolean;
  hasMore: boolean;
  loadingMore: boolean;
  more(): void;
}

/** The pool pages for a search; `dialCode` "" asks the service which countries to suggest. */
export function usePoolSearch({ dialCode, search, capabilities, enabled = true }: { dialCode: string; search: string; capabilities: string; enabled?: boolean }): PoolSearch {
  const contains = search.trim().replace(/\D/g, "");
  const queryKey = poolKey(dialCode, contains, capabilities);
  const query = useInfiniteQuery({
    queryKey,
    queryFn: ({ pageParam }) => replyData<PoolPage>(listAvailablePool<PoolPage>(PAGE_SIZE, dialCode || undefined, contains || undefined, capabilities, pageParam ?? undefined)),
    initialPageParam: null as string | null,
    getNextPageParam: (last) => (last?.has_more && last.next_anchor ? last.next_anchor : undefined),
    staleTime: Infinity,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
    placeholderData: keepPreviousData,
    enabled,
    retry: 1,
  });
  const pages = query.data?.pages ?? [];
  const first = pages[0];
  return {
    numbers: pages.flatMap((p) => (Array.isArray(p?.numbers) ? p.numbers : [])),
    suggested: Array.isArray(first?.suggested_countries) ? first.suggested_countries : [],
    included: first?.included ?? null,
    isLoading: query.isPending && enabled,
    isError: query.isError,
    key: JSON.stringify(queryKey),
    replacing: query.isPlaceholderData,
    hasMore: Boolean(query.hasNextPage),
    loadingMore: query.isFetchingNextPage,
    more: () => void query.fetchNextPage(),
  };
}

/** Forgets every pool page (the dialog closed, or a number was bought). */
export const forgetPool = () => queryClient.removeQueries({ queryKey: POOL_KEY });
export const refreshPool = () => queryClient.invalidateQueries({ queryKey: POOL_KEY });
