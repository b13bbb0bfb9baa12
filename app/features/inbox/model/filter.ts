// Which conversations a list keeps for the chosen folder or view.
import type { ConversationRow } from "./rows";

export type InboxView = "unread" | "unassigned" | "mine";

export const VIEW_LABELS: Record<InboxView, string> = { unread: "Unread", unassigned: "Unassigned", mine: "Mine" };

export interface ListFilter {
  folderId: string | null;
  view: InboxView | null;
  viewerUserId: string | null;
  archivedFolderId: string | null;
}

/** The filter shows the archive folder itself (a view never does, not even over archived rows). */
export function showsArchive(filter: ListFilter): boolean {
  return filter.view === null && filter.folderId !== null && filter.folderId === filter.archivedFolderId;
}

/**
 * The view that counts: "unassigned" and "mine" only with assignment on and
 * never in the team list; anything else acts as no view.
 */
export function effectiveView(view: InboxView | null, options: { assignmentOn: boolean; team?: boolean }): InboxView | null {
  if (view === "unassigned" || view === "mine") return options.assignmentOn && !options.team ? view : null;
  return view;
}

/** The filter rule; the unread narrowing happens after it (the list knows the counts). */
export function passesFilter(row: Pick<ConversationRow, "folderId" | "assigneeId">, filter: ListFilter): boolean {
  if (filter.view) {
    if (filter.archivedFolderId !== null && row.folderId === filter.archivedFolderId) return false;
    if (filter.view === "mine") return filter.viewerUserId !== null && row.assigneeId === filter.viewerUserId;
    if (filter.view === "unassigned") return row.assigneeId === null;
    return true;
  }
  if (filter.folderId === null) return true;
  return row.folderId === filter.folderId;
}

/** Search: an empty query keeps all; else the lower-cased query must be inside one of the texts. */
export function matchesSearch(query: string, texts: readonly (string | null | undefined)[]): boolean {
  const q = query.trim().toLowerCase();
  if (q === "") return true;
  return texts.some((t) => typeof t === "string" && t.toLowerCase().includes(q));
}
