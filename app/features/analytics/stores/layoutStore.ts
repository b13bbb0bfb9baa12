// The cards the user chose, their order and widths, kept in local storage.
import { useStore } from "zustand";
import { createPersistedStore, storedObject } from "../../../lib/stores/persisted-store";
import { addCard, DEFAULT_LAYOUT, moveCard, readLayout, removeCard, setCardWidth, type CardWidth, type LayoutEntry } from "../../../lib/analytics";

export const LAYOUT_KEY = "analytics-card-layout";

interface LayoutState {
  layout: LayoutEntry[];
  move(dragged: string, target: string): void;
  add(id: string): void;
  remove(id: string): void;
  setWidth(id: string, width: CardWidth): void;
  reset(): void;
}

export const layoutStore = createPersistedStore<LayoutState>(
  LAYOUT_KEY,
  (set) => ({
    layout: [...DEFAULT_LAYOUT],
    move: (dragged, target) => set((s) => ({ layout: moveCard(s.layout, dragged, target) })),
    add: (id) => set((s) => ({ layout: addCard(s.layout, id) })),
    remove: (id) => set((s) => ({ layout: removeCard(s.layout, id) })),
    setWidth: (id, width) => set((s) => ({ layout: setCardWidth(s.layout, id, width) })),
    reset: () => set({ layout: [...DEFAULT_LAYOUT] }),
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ layout: s.layout }),
    sanitize: (stored) => ({ layout: readLayout(storedObject(stored)?.layout) }),
  },
);

export const useLayoutStore = <T,>(pick: (s: LayoutState) => T) => useStore(layoutStore, pick);
