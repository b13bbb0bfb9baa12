import { createPersistedStore, storedObject } from "../stores/persisted-store";

export const ACTIVE_NUMBER_KEY = "quillmere-active-number";

export interface ActiveNumberState {
  /** The workspace number whose phone inbox shows. */
  activeNumberId: string | null;
  setActiveNumberId(id: string | null): void;
}

export const activeNumberStore = createPersistedStore<ActiveNumberState>(
  ACTIVE_NUMBER_KEY,
  (set) => ({
    activeNumberId: null,
    setActiveNumberId: (activeNumberId) => set({ activeNumberId }),
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ activeNumberId: s.activeNumberId }),
    sanitize: (stored) => {
      const id = storedObject(stored)?.activeNumberId;
      return { activeNumberId: typeof id === "string" && id !== "" ? id : null };
    },
  },
);
