// The team's folders, the chosen folder or view, and the two folders that have a meaning.
import { useMemo } from "react";
import { useStore } from "zustand";
import { createTableStore, useTableStore, type ConversationFolder } from "../../../lib/db";
import { useFlag } from "../../../lib/flags";
import { effectiveView, type InboxView } from "../model/filter";
import { selectedFolderStore } from "../stores/selectedFolderStore";

export interface Folder {
  id: string;
  /** "Archived" for the done folder, else its name. */
  label: string;
  slug: string | null;
  position: number;
}

const foldersStore = createTableStore<ConversationFolder>("conversation_folders", ["name", "slug", "position"]);

export function foldersOf(rows: readonly { serverId: string; name: string; slug?: string | null; position: number }[]): Folder[] {
  return [...rows]
    .sort((a, b) => a.position - b.position)
    .map((r) => ({ id: r.serverId, label: r.slug === "done" ? "Archived" : r.name, slug: r.slug ?? null, position: r.position }));
}

export interface FolderChoice {
  folders: Folder[];
  loaded: boolean;
  archivedFolderId: string | null;
  openFolderId: string | null;
  /** The stored folder while it exists; else null (All). */
  activeFolderId: string | null;
  /** The stored view as it counts (assignment views need the flag). */
  activeView: InboxView | null;
  onSelectFolder(id: string | null): void;
  onSelectView(view: InboxView | null): void;
}

export function useFolders(options: { team?: boolean } = {}): FolderChoice {
  const { records, loaded } = useTableStore(foldersStore);
  const assignmentOn = useFlag("enable_conversation_assignment");
  const { selectedFolderId, selectedView, selectFolder, selectView } = useStore(selectedFolderStore);
  const folders = useMemo(() => foldersOf(records), [records]);
  const archivedFolderId = folders.find((f) => f.slug === "done")?.id ?? null;
  const openFolderId = folders.find((f) => f.slug === "open")?.id ?? null;
  const activeFolderId = selectedFolderId !== null && folders.some((f) => f.id === selectedFolderId) ? selectedFolderId : null;
  return {
    folders,
    loaded,
    archivedFolderId,
    openFolderId,
    activeFolderId,
    activeView: effectiveView(selectedView, { assignmentOn, team: options.team }),
    onSelectFolder: selectFolder,
    onSelectView: selectView,
  };
}
