// A pane's conversation rows, or once loaded the empty state that fits.
import type { ReactNode } from "react";
import { showsArchive, type ListFilter } from "../model/filter";
import { EmptyList, emptyKind } from "./EmptyStates";
import { VirtualRows } from "./VirtualRows";

interface ConversationListProps<T extends { id: string }> {
  label: string;
  items: readonly T[];
  row: (item: T) => ReactNode;
  loaded: boolean;
  search: string;
  filter: ListFilter;
  /** The pane holds rows that the filter or search leaves out (an empty list is then "caught up"). */
  anyRows: boolean;
}

export function ConversationList<T extends { id: string }>({ label, items, row, loaded, search, filter, anyRows }: ConversationListProps<T>) {
  if (items.length > 0) return <VirtualRows label={label} items={items} row={row} />;
  if (!loaded) return null;
  return <EmptyList empty={emptyKind({ query: search, searching: search.trim() !== "", archived: showsArchive(filter), anyRows })} />;
}
