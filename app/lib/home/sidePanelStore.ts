import type { ReactNode } from "react";
import { createStore } from "zustand/vanilla";

export interface SidePanelContent {
  /** Tells other components which panel is up. */
  key: string;
  title: string;
  body: ReactNode;
}

export interface SidePanelState {
  open: boolean;
  content: SidePanelContent | null;
  openPanel(content: SidePanelContent): void;
  /** Closes; the content stays until the closing animation has ended. */
  closePanel(): void;
  /** Drops the content once the panel has finished closing. */
  clearContent(): void;
}

export function createSidePanelStore() {
  return createStore<SidePanelState>()((set, get) => ({
    open: false,
    content: null,
    openPanel: (content) => set({ open: true, content }),
    closePanel: () => set({ open: false }),
    clearContent: () => {
      if (!get().open) set({ content: null });
    },
  }));
}

export const sidePanelStore = createSidePanelStore();

/** The key of the panel now up, or null while none is open. */
export function openPanelKey(state: Pick<SidePanelState, "open" | "content">): string | null {
  return state.open && state.content ? state.content.key : null;
}
