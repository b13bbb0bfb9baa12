// Snippets as the screens read them from the local table.
import type { Snippet } from "../../lib/db";

export type SnippetVisibility = "personal" | "team";

export interface SnippetEntry {
  id: string;
  ownerId: string | null;
  visibility: SnippetVisibility;
  name: string;
  body: string;
  numberIds: string[];
  updatedAt: string | null;
}

/** Anything but "personal" reads as a team snippet. */
export const visibilityOf = (value: unknown): SnippetVisibility => (value === "personal" ? "personal" : "team");

export function snippetFromRow(row: Snippet): SnippetEntry {
  return {
    id: row.serverId,
    ownerId: row.ownerId ?? null,
    visibility: visibilityOf(row.visibility),
    name: row.name ?? "",
    body: row.body ?? "",
    numberIds: row.numberIdList.filter((id): id is string => typeof id === "string"),
    updatedAt: row.apiUpdatedAt ?? null,
  };
}

/** Newest change first. */
export function newestFirst(list: SnippetEntry[]): SnippetEntry[] {
  return [...list].sort((a, b) => (b.updatedAt ?? "").localeCompare(a.updatedAt ?? ""));
}
