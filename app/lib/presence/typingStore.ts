// Who is typing where: per conversation, the local time of each typist's last beat.
import { create } from "zustand";
import { registerSignOutReset } from "../stores/sign-out-reset";

export const TYPING_TTL_MS = 5_000;

type Typists = Readonly<Record<string, number>>;

export interface TypingState {
  lastSeen: Readonly<Record<string, Typists>>;
  markTyping(conversationId: string, typistId: string): void;
  clearTypist(conversationId: string, typistId: string): void;
  prune(): void;
  reset(): void;
}

// One timer, due when the earliest beat runs out, and none while nobody types.
let pruneTimer: ReturnType<typeof setTimeout> | null = null;

function stopTimer(): void {
  if (pruneTimer !== null) clearTimeout(pruneTimer);
  pruneTimer = null;
}

function schedulePrune(): void {
  if (pruneTimer !== null) return;
  let earliest = Infinity;
  for (const typists of Object.values(typingStore.getState().lastSeen)) for (const at of Object.values(typists)) earliest = Math.min(earliest, at);
  if (earliest === Infinity) return;
  // Dropped once more than the TTL has gone by.
  pruneTimer = setTimeout(() => {
    pruneTimer = null;
    typingStore.getState().prune();
    schedulePrune();
  }, Math.max(0, earliest + TYPING_TTL_MS + 1 - Date.now()));
}

export const typingStore = create<TypingState>()((set, get) => ({
  lastSeen: {},
  markTyping(conversationId, typistId) {
    const lastSeen = get().lastSeen;
    set({ lastSeen: { ...lastSeen, [conversationId]: { ...lastSeen[conversationId], [typistId]: Date.now() } } });
    schedulePrune();
  },
  clearTypist(conversationId, typistId) {
    const typists = get().lastSeen[conversationId];
    if (!typists || !(typistId in typists)) return;
    const { [typistId]: _gone, ...rest } = typists;
    const lastSeen = { ...get().lastSeen };
    if (Object.keys(rest).length === 0) delete lastSeen[conversationId];
    else lastSeen[conversationId] = rest;
    set({ lastSeen });
    if (Object.keys(lastSeen).length === 0) stopTimer();
  },
  prune() {
    const now = Date.now();
    let changed = false;
    const lastSeen: Record<string, Typists> = {};
    for (const [conversationId, typists] of Object.entries(get().lastSeen)) {
      const kept = Object.entries(typists).filter(([, at]) => now - at <= TYPING_TTL_MS);
      if (kept.length !== Object.keys(typists).length) changed = true;
      if (kept.length > 0) lastSeen[conversationId] = Object.fromEntries(kept);
    }
    if (changed) set({ lastSeen });
  },
  reset() {
    stopTimer();
    set({ lastSeen: {} });
  },
}));

registerSignOutReset(() => typingStore.getState().reset());

export function applyTyping(message: { conversation_id?: unknown; typist_id?: unknown; stopped?: unknown }): void {
  const { conversation_id: conversationId, typist_id: typistId } = message;
  if (typeof conversationId !== "string" || typeof typistId !== "string") return;
  if (message.stopped === true) typingStore.getState().clearTypist(conversationId, typistId);
  else typingStore.getState().markTyping(conversationId, typistId);
}
