import { create, type StateCreator } from "zustand";
import { createJSONStorage, persist } from "zustand/middleware";
import { persistedStorage } from "./persisted-storage";
import { registerSignOutReset } from "./sign-out-reset";

export interface PersistedStoreOptions<T> {
  /** Put the store back to its initial state at local sign-out. */
  resetOnSignOut?: boolean;
  /** The part of the state that is written; the whole state by default. */
  partialize?: (state: T) => Partial<T>;
}

/**
 * A zustand store written to local storage under `name` as
 * {"state": …, "version": 0} after every change and read back at load.
 * A stored object with another version is ignored (with a console error),
 * not migrated.
 */
export function createPersistedStore<T extends object>(
  name: string,
  initializer: StateCreator<T, [["zustand/persist", unknown]], []>,
  options: PersistedStoreOptions<T> = {},
) {
  const store = create<T>()(
    persist(initializer, {
      name,
      version: 0,
      storage: createJSONStorage<Partial<T>>(() => persistedStorage),
      ...(options.partialize ? { partialize: options.partialize } : {}),
    }),
  );
  if (options.resetOnSignOut) {
    const initial = store.getInitialState();
    registerSignOutReset(() => store.setState(initial, true));
  }
  return store;
}
