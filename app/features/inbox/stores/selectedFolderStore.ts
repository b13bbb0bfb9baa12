import { createPersistedStore, storedObject } from "../../../lib/stores/persisted-store";
import type { InboxView } from "../model/filter";

export const SELECTED_FOLDER_KEY = "conversation-selected-folder";

export interface SelectedFolderState {
  selectedFolderId: string | null;
  selectedView: InboxView | null;
  /** Choosing a folder clears the view. */
  selectFolder(id: string | null): void;
  /** Choosing a view clears the folder. */
  selectView(view: InboxView | null): void;
}

const VIEWS: readonly string[] = ["unread", "unassigned", "mine"];

export const selectedFolderStore = createPersistedStore<SelectedFolderState>(
  SELECTED_FOLDER_KEY,
  (set) => ({
    selectedFolderId: null,
    selectedView: null,
    selectFolder: (selectedFolderId) => set({ selectedFolderId, selectedView: null }),
    selectView: (selectedView) => set({ selectedView, selectedFolderId: null }),
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ selectedFolderId: s.selectedFolderId, selectedView: s.selectedView }),
    sanitize: (stored) => {
      const s = storedObject(stored);
      const id = s?.selectedFolderId;
      const view = s?.selectedView;
      return {
        selectedFolderId: typeof id === "string" && id !== "" ? id : null,
        selectedView: typeof view === "string" && VIEWS.includes(view) ? (view as InboxView) : null,
      };
    },
  },
);
