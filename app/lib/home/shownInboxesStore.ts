import { createPersistedStore, storedObject } from "../stores/persisted-store";
import { hasStoredKey, readLegacyJson } from "./legacyKey";
import { idsToSave, withPurchased } from "./inboxes";

export const SHOWN_INBOXES_KEY = "quillmere-shown-inboxes";
export const LEGACY_SHOWN_NUMBERS_KEY = "quillmere-shown-numbers";

/** A list of ids (text, no repeats), or null for anything else. */
export function sanitizeIdList(value: unknown): string[] | null {
  if (!Array.isArray(value)) return null;
  return [...new Set(value.filter((id): id is string => typeof id === "string" && id !== ""))];
}

export interface ShownInboxesState {
  /** The inboxes the user chose to show, in order; null shows them all in the default order. */
  saved: string[] | null;
  save(ids: readonly string[], memberCount?: number): void;
  showPurchased(id: string): void;
}

function seed(): string[] | null {
  return hasStoredKey(SHOWN_INBOXES_KEY) ? null : sanitizeIdList(readLegacyJson(LEGACY_SHOWN_NUMBERS_KEY));
}

export const shownInboxesStore = createPersistedStore<ShownInboxesState>(
  SHOWN_INBOXES_KEY,
  (set, get) => ({
    saved: seed(),
    save: (ids, memberCount = 2) => set({ saved: idsToSave(ids, memberCount) }),
    showPurchased: (id) => {
      const next = withPurchased(get().saved, id);
      if (next) set({ saved: next });
    },
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ saved: s.saved }),
    sanitize: (stored) => ({ saved: sanitizeIdList(storedObject(stored)?.saved) }),
  },
);
