// Who is typing where: per conversation, the local time of each typist's last beat.
import { create } from "zustand";
import { registerSignOutReset } from "../stores/sign-out-reset";

export const TYPING_TTL_MS = 5_000;
export const TYPING_PRUNE_MS = 1_000;

type Typists = Readonly<Record<string, number>>;

export interface TypingState {
  lastSeen: Readonly<Record<string, Typists>>;
  markTyping(conversationId: string, typistId: string): void;
  clearTypist(conversationId: string, typistId: string): void;
  prune(): void;
  reset(): void;
}

let pruneTimer: ReturnType<typeof setInterval> | null = null;

function stopTimer(): void {
  if (pruneTimer !== null) clearInterval(pruneTimer);
  pruneTimer = null;
}

export const typingStore = create<TypingState>()((set, get) => ({
  lastSeen: {},
  markTyping(conversationId, typistId) {
    const lastSeen = get().lastSeen;
    set({ lastSeen: { ...lastSeen, [conversationId]: { ...lastSeen[conversationId], [typistId]: Date.now() } } });
    if (pruneTimer === null) {
      pruneTimer = setInterval(() => {
        get().prune();
        if (Object.keys(get().lastSeen).length === 0) stopTimer();
      }, TYPING_PRUNE_MS);
    }
  },
  clearTypist(conversationId, typistId) {
    const typists = get().lastSeen[conversationId];
    if (!typists || !(typistId in typists)) return;
    const { [typistId]: _gone, ...rest } = typists;
    const lastSeen = { ...get().lastSeen };
    if (Object.keys(rest).length === 0) delete lastSeen[conversationId];
    else lastSeen[conversationId] = rest;
    set({ lastSeen });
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
