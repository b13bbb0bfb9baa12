import { useMemo, useState } from "react";

/** Narrows a list to what a search query matches; an empty query keeps every item. */
export type ListFilter<T> = (items: readonly T[], query: string) => readonly T[];

/**
 * A filter from a test on one item: the test gets the query trimmed and lower-cased, and is
 * only asked when the query is not empty.
 */
export function matching<T>(matches: (item: T, q: string) => boolean) {
  return <U extends T>(items: readonly U[], query: string): readonly U[] => {
    const q = query.trim().toLowerCase();
    return q === "" ? items : items.filter((item) => matches(item, q));
  };
}

/**
 * A list page's search: the query, the items it leaves, and the counts and field wiring
 * `SettingsListPage` takes (spread `search` into it). Give a filter defined once, outside the
 * component, so the shown items are worked out again only when the items or the query change.
 */
export function useListSearch<T>(items: readonly T[], filter: ListFilter<T>) {
  const [query, setQuery] = useState("");
  const shown = useMemo(() => filter(items, query), [items, query, filter]);
  return { query, shown, search: { total: items.length, shown: shown.length, query, onQuery: setQuery } };
}
