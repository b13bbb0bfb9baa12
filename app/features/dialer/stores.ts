// The dialer's persisted choices: the line calls go out from and the
// numbers called lately. Both go back to empty at sign-out.
import { createPersistedStore, storedObject } from "../../lib/stores/persisted-store";

export const RECENT_LIMIT = 10;

export interface SelectedLineState {
  selected: string | null;
  select(e164: string | null): void;
}

export const selectedLineStore = createPersistedStore<SelectedLineState>(
  "selected_outbound_number",
  (set) => ({ selected: null, select: (selected) => set({ selected }) }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ selected: s.selected }),
    sanitize: (stored) => {
      const selected = storedObject(stored)?.selected;
      return typeof selected === "string" || selected === null ? { selected } : {};
    },
  },
);

/** The list after calling `e164`: it moves to the front, at most ten kept. */
export function withRecent(recents: readonly string[], e164: string): string[] {
  return [e164, ...recents.filter((n) => n !== e164)].slice(0, RECENT_LIMIT);
}

export interface RecentCallsState {
  recents: string[];
  record(e164: string): void;
}

export const recentCallsStore = createPersistedStore<RecentCallsState>(
  "recent_outbound_calls",
  (set) => ({ recents: [], record: (e164) => set((s) => ({ recents: withRecent(s.recents, e164) })) }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ recents: s.recents }),
    sanitize: (stored) => {
      const recents = storedObject(stored)?.recents;
      return Array.isArray(recents) ? { recents: recents.filter((n): n is string => typeof n === "string").slice(0, RECENT_LIMIT) } : {};
    },
  },
);
