// Which teammates are on line: the local time each was last reported.
import { create } from "zustand";
import { registerSignOutReset } from "../stores/sign-out-reset";

export const PRESENCE_TTL_MS = 25_000;

export interface PresenceState {
  lastSeen: Readonly<Record<string, number>>;
  markOnline(userIds: readonly string[]): void;
  markOffline(userIds: readonly string[]): void;
  prune(): void;
  reset(): void;
}

// One timer, due when the earliest report runs out, and none while nobody is present.
let pruneTimer: ReturnType<typeof setTimeout> | null = null;

function stopTimer(): void {
  if (pruneTimer !== null) clearTimeout(pruneTimer);
  pruneTimer = null;
}

function schedulePrune(): void {
  if (pruneTimer !== null) return;
  const times = Object.values(presenceStore.getState().lastSeen);
  if (times.length === 0) return;
  // Dropped once more than the TTL has gone by.
  const due = Math.min(...times) + PRESENCE_TTL_MS + 1;
  pruneTimer = setTimeout(() => {
    pruneTimer = null;
    presenceStore.getState().prune();
    schedulePrune();
  }, Math.max(0, due - Date.now()));
}

export const presenceStore = create<PresenceState>()((set, get) => ({
  lastSeen: {},
  markOnline(userIds) {
    if (userIds.length === 0) return;
    const now = Date.now();
    const lastSeen = { ...get().lastSeen };
    for (const id of userIds) lastSeen[id] = now;
    set({ lastSeen });
    schedulePrune();
  },
  markOffline(userIds) {
    const present = userIds.filter((id) => id in get().lastSeen);
    if (present.length === 0) return;
    const lastSeen = { ...get().lastSeen };
    for (const id of present) delete lastSeen[id];
    set({ lastSeen });
    if (Object.keys(lastSeen).length === 0) stopTimer();
  },
  prune() {
    const now = Date.now();
    const entries = Object.entries(get().lastSeen);
    const kept = entries.filter(([, at]) => now - at <= PRESENCE_TTL_MS);
    if (kept.length !== entries.length) set({ lastSeen: Object.fromEntries(kept) });
  },
  reset() {
    stopTimer();
    set({ lastSeen: {} });
  },
}));

registerSignOutReset(() => presenceStore.getState().reset());

/** Presence as the service reports it: online first, so a user in both lists ends offline. */
export function applyPresence(message: { online?: unknown; offline?: unknown }): void {
  const ids = (value: unknown) => (Array.isArray(value) ? value.filter((id): id is string => typeof id === "string") : []);
  presenceStore.getState().markOnline(ids(message.online));
  presenceStore.getState().markOffline(ids(message.offline));
}
