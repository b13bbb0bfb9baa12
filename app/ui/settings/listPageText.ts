export interface Noun {
  singular: string;
  plural: string;
}

/** The list page's empty text, or null while there are rows to show. */
export function listEmptyText({ noun, loading, total, shown, query }: { noun: Noun; loading: boolean; total: number; shown: number; query: string }): string | null {
  if (loading && total === 0) return `Loading ${noun.plural}…`;
  if (shown > 0) return null;
  return query.trim() ? `No matching ${noun.plural}` : `No ${noun.plural} yet`;
}
