import { createPersistedStore, storedObject } from "../../../lib/stores/persisted-store";

export const GET_APP_BANNER_KEY = "quillmere-get-app-banner";

export interface GetAppBannerState {
  /** When the banner was last dismissed (ms), or null. */
  at: number | null;
  dismiss(now: number): void;
}

export const getAppBannerStore = createPersistedStore<GetAppBannerState>(
  GET_APP_BANNER_KEY,
  (set) => ({
    at: null,
    dismiss: (now) => set({ at: now }),
  }),
  {
    partialize: (s) => ({ at: s.at }),
    sanitize: (stored) => {
      const at = storedObject(stored)?.at;
      return typeof at === "number" && Number.isFinite(at) ? { at } : {};
    },
  },
);
