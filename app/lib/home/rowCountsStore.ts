import { createPersistedStore, storedObject } from "../stores/persisted-store";

export interface RowCounts {
  inboxes: number;
  team: number;
}

export const ROW_COUNTS_KEY = "quillmere-sidebar-row-counts";
export const DEFAULT_ROW_COUNTS: RowCounts = { inboxes: 1, team: 1 };
/** More placeholders than this would never fit a sidebar; a larger stored count is clamped. */
export const MAX_REMEMBERED_ROWS = 30;

export function sanitizeRowCount(value: unknown, fallback: number): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return fallback;
  return Math.min(MAX_REMEMBERED_ROWS, Math.max(0, Math.floor(value)));
}

export interface RowCountsState {
  counts: RowCounts;
  remember(section: keyof RowCounts, count: number): void;
}

export const rowCountsStore = createPersistedStore<RowCountsState>(
  ROW_COUNTS_KEY,
  (set, get) => ({
    counts: { ...DEFAULT_ROW_COUNTS },
    remember: (section, count) => {
      const value = sanitizeRowCount(count, DEFAULT_ROW_COUNTS[section]);
      if (get().counts[section] !== value) set({ counts: { ...get().counts, [section]: value } });
    },
  }),
  {
    resetOnSignOut: true,
    partialize: (s) => ({ counts: s.counts }),
    sanitize: (stored) => {
      const counts = storedObject(storedObject(stored)?.counts);
      return {
        counts: {
          inboxes: sanitizeRowCount(counts?.inboxes, DEFAULT_ROW_COUNTS.inboxes),
          team: sanitizeRowCount(counts?.team, DEFAULT_ROW_COUNTS.team),
        },
      };
    },
  },
);
