import { create } from "zustand";

export interface PaletteStore {
  open: boolean;
  setOpen(open: boolean): void;
}

/** Whether the search palette is open; the home's mod+k and the sidebar's "Search" open it. */
export const paletteStore = create<PaletteStore>((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));

export const openSearchPalette = () => paletteStore.getState().setOpen(true);
