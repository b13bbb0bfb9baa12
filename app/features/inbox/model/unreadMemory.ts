// The unread view keeps what was new at any moment since it was entered, so a
// conversation opened (and so read) stays listed until the view is left.

export interface UnreadMemory {
  scope: string | null;
  ids: ReadonlySet<string>;
}

export const EMPTY_MEMORY: UnreadMemory = { scope: null, ids: new Set() };

/**
 * The memory after one look at the list. Outside the unread view, or when
 * the scope changed, it starts empty.
 */
export function rememberUnread(memory: UnreadMemory, input: { inView: boolean; scope: string; newIds: readonly string[] }): UnreadMemory {
  if (!input.inView) return memory.scope === null && memory.ids.size === 0 ? memory : EMPTY_MEMORY;
  const base = memory.scope === input.scope ? memory.ids : new Set<string>();
  const missing = input.newIds.filter((id) => !base.has(id));
  if (missing.length === 0 && memory.scope === input.scope) return memory;
  return { scope: input.scope, ids: new Set([...base, ...missing]) };
}

/** Rows the unread view keeps: new now, selected, or remembered. */
export function keepInUnreadView<T extends { id: string }>(items: readonly T[], isNew: (item: T) => boolean, selectedId: string | null, memory: UnreadMemory): T[] {
  return items.filter((item) => isNew(item) || item.id === selectedId || memory.ids.has(item.id));
}
