import { createPersistedStore } from "./persisted-store";

export interface CurrentUserState {
  userId: string | null;
  setUserId(userId: string | null): void;
}

/** The signed-in user's id, kept across reloads; history sync stores it on every authentication. */
export const currentUserStore = createPersistedStore<CurrentUserState>("current-user-storage", (set) => ({
  userId: null,
  setUserId: (userId) => set({ userId }),
}));

export function getCurrentUserId(): string | null {
  return currentUserStore.getState().userId;
}
