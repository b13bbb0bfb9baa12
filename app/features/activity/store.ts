import { createStore } from "zustand/vanilla";

export interface ActivityFeedState {
  open: boolean;
  setOpen(open: boolean): void;
}

/** Whether the activity feed is open; kept in memory only. */
export const activityFeedStore = createStore<ActivityFeedState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));

export const toggleActivityFeed = () => activityFeedStore.getState().setOpen(!activityFeedStore.getState().open);
