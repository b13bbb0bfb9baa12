import { dayLabel, localDayKey, type CallRow } from "../../../../lib/calls";

export type CallListItem = { type: "day"; key: string; label: string } | { type: "call"; key: string; row: CallRow };

export const DAY_HEADER_HEIGHT = 32;
export const TABLE_ROW_HEIGHT = 44;
export const STACK_ROW_HEIGHT = 70;

/** A day header before each new local day, then the rows. */
export function listItems(rows: readonly CallRow[], now: Date): CallListItem[] {
  const items: CallListItem[] = [];
  let day: string | null = null;
  for (const row of rows) {
    const key = localDayKey(row.createdAt);
    if (key !== day) {
      day = key;
      items.push({ type: "day", key: `day:${key}`, label: dayLabel(row.createdAt, now) });
    }
    items.push({ type: "call", key: row.localId || row.id, row });
  }
  return items;
}

/** The label of the last day header at or above an item. */
export function pinnedDayLabel(items: readonly CallListItem[], index: number): string | null {
  for (let i = Math.min(index, items.length - 1); i >= 0; i--) {
    const item = items[i]!;
    if (item.type === "day") return item.label;
  }
  return null;
}

/** The number of call rows among the first `count` items. */
export function rowsUpTo(items: readonly CallListItem[], lastIndex: number): number {
  let n = 0;
  for (let i = 0; i <= lastIndex && i < items.length; i++) if (items[i]!.type === "call") n++;
  return n;
}
