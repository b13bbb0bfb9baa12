import type { StateStorage } from "zustand/middleware";
import { localStorageOrNull } from "./local-storage";

const memory = new Map<string, string>();

/**
 * Local storage for persisted stores; where it is missing or refuses a
 * call, the value lives in memory for the page's life instead.
 */
export const persistedStorage: StateStorage = {
  getItem(name) {
    const storage = localStorageOrNull();
    if (storage) {
      try {
        return storage.getItem(name);
      } catch {
        // fall through to memory
      }
    }
    return memory.get(name) ?? null;
  },
  setItem(name, value) {
    const storage = localStorageOrNull();
    if (storage) {
      try {
        storage.setItem(name, value);
        return;
      } catch {
        // fall through to memory
      }
    }
    memory.set(name, value);
  },
  removeItem(name) {
    memory.delete(name);
    const storage = localStorageOrNull();
    try {
      storage?.removeItem(name);
    } catch {
      // nothing stored there
    }
  },
};
