import { createStore } from "zustand/vanilla";

/** The sidebar's drawer on narrow screens. */
export interface DrawerState {
  open: boolean;
  setOpen(open: boolean): void;
}

export const drawerStore = createStore<DrawerState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
