import { createPersistedStore } from "../stores/persisted-store";

export type Appearance = "light" | "dark" | "system";

interface AppearanceState {
  appearance: Appearance;
  setAppearance(appearance: Appearance): void;
}

export const appearanceStore = createPersistedStore<AppearanceState>(
  "quillmere-appearance",
  (set) => ({
    appearance: "system",
    setAppearance: (appearance) => set({ appearance }),
  }),
  { partialize: ({ appearance }) => ({ appearance }) },
);

interface CornerPopupState {
  on: boolean;
  setOn(on: boolean): void;
}

/** Whether the shell may show a ring in its corner pop-up. */
export const cornerPopupStore = createPersistedStore<CornerPopupState>(
  "quillmere-corner-popup",
  (set) => ({
    on: true,
    setOn: (on) => set({ on }),
  }),
  { partialize: ({ on }) => ({ on }) },
);
