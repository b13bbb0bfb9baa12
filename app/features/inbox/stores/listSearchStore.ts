import { create } from "zustand";
import { activeNumberStore } from "../../../lib/home";
import { registerSignOutReset } from "../../../lib/stores/sign-out-reset";

export type SearchTab = "all" | "calls";

export interface ListSearchState {
  texts: Record<SearchTab, string>;
  setText(tab: SearchTab, text: string): void;
  clearAll(): void;
}

const EMPTY: Record<SearchTab, string> = { all: "", calls: "" };

/** One search text per home tab, kept in memory only. */
export const listSearchStore = create<ListSearchState>()((set, get) => ({
  texts: EMPTY,
  setText: (tab, text) => set({ texts: { ...get().texts, [tab]: text } }),
  clearAll: () => set({ texts: EMPTY }),
}));

registerSignOutReset(() => listSearchStore.getState().clearAll());

// Another number's inbox starts without the last number's search.
activeNumberStore.subscribe((state, previous) => {
  if (state.activeNumberId !== previous.activeNumberId) listSearchStore.getState().clearAll();
});

export { activeNumberStore };
