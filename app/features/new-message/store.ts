import { createStore } from "zustand/vanilla";

export interface NewMessageDialogState {
  open: boolean;
  setOpen(open: boolean): void;
}

/** Whether the "New message" dialog is up; kept in memory only. */
export const newMessageDialogStore = createStore<NewMessageDialogState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));

export const openNewMessage = () => newMessageDialogStore.getState().setOpen(true);
