import { create, type StateCreator } from "zustand";
import { createJSONStorage, persist } from "zustand/middleware";
import { persistedStorage } from "./persisted-storage";
import { registerSignOutReset } from "./sign-out-reset";

export interface PersistedStoreOptions<T> {
  /** Put the store back to its initial state at local sign-out. */
  resetOnSignOut?: boolean;
  /** The part of the state that is written; the whole state by default. */
  partialize?: (state: T) => Partial<T>;
  /**
   * Reads the stored part back: given what was stored (anything, since the
   * text may have been written by an older page or edited by hand) and the
   * initial state, answers the fields to take over. Fields it leaves out
   * keep their initial values; a wrong type must never reach the state.
   */
  sanitize?: (stored: unknown, initial: T) => Partial<T>;
}

/** The stored value as a plain object, or null when it is none. */
export function storedObject(stored: unknown): Record<string, unknown> | null {
  return typeof stored === "object" && stored !== null && !Array.isArray(stored) ? (stored as Record<string, unknown>) : null;
}

/**
 * A zustand store written to local storage under `name` as
 * {"state": …, "version": 0} after every change and read back at load.
 * A stored object with another version is ignored (with a console error),
 * not migrated; text that is not JSON is ignored as well.
 */
export function createPersistedStore<T extends object>(
  name: string,
  initializer: StateCreator<T, [["zustand/persist", unknown]], []>,
  options: PersistedStoreOptions<T> = {},
) {
  const { sanitize } = options;
  const store = create<T>()(
    persist(initializer, {
      name,
      version: 0,
      storage: createJSONStorage<Partial<T>>(() => persistedStorage),
      ...(options.partialize ? { partialize: options.partialize } : {}),
      // Nothing stored (or a version that is not read) keeps the state the store started with.
      ...(sanitize ? { merge: (stored: unknown, current: T) => (stored == null ? current : { ...current, ...sanitize(stored, current) }) } : {}),
    }),
  );
  if (options.resetOnSignOut) {
    const initial = store.getInitialState();
    registerSignOutReset(() => store.setState(initial, true));
  }
  return store;
}
