// Teammate messages on their way: drawn at once as "pending-{n}" entries
// (n counting from 0 per thread) until the synced copy arrives.
import { useSyncExternalStore } from "react";
import type { PendingMessage } from "../model/entries";

const byThread = new Map<string, PendingMessage[]>();
const counters = new Map<string, number>();
const listeners = new Set<() => void>();
const NONE: PendingMessage[] = [];

function set(conversationId: string, list: PendingMessage[]) {
  if (list.length === 0) byThread.delete(conversationId);
  else byThread.set(conversationId, list);
  for (const listener of listeners) listener();
}

export const pendingMessages = {
  /** Adds a message being sent; answers its client key. */
  add(conversationId: string, body: string, now: Date = new Date()): string {
    const n = counters.get(conversationId) ?? 0;
    counters.set(conversationId, n + 1);
    const key = `pending-${n}`;
    set(conversationId, [...(byThread.get(conversationId) ?? []), { key, body, createdAt: now.toISOString(), serverId: null }]);
    return key;
  },
  /** The send answered with the message's server id. */
  sent(conversationId: string, key: string, serverId: string) {
    set(conversationId, (byThread.get(conversationId) ?? []).map((p) => (p.key === key ? { ...p, serverId } : p)));
  },
  /** The send failed or the synced copy took its place. */
  drop(conversationId: string, keys: readonly string[]) {
    const list = byThread.get(conversationId) ?? [];
    const next = list.filter((p) => !keys.includes(p.key));
    if (next.length !== list.length) set(conversationId, next);
  },
  get: (conversationId: string): PendingMessage[] => byThread.get(conversationId) ?? NONE,
  subscribe(listener: () => void) {
    listeners.add(listener);
    return () => void listeners.delete(listener);
  },
  reset() {
    byThread.clear();
    counters.clear();
    for (const listener of listeners) listener();
  },
};

/** Where a direct chat's pending copies are kept: by the teammate, so the chat's first message shows before the chat exists. */
export const chatPendingKey = (teammateUserId: string) => `teammate:${teammateUserId}`;

export function usePendingMessages(conversationId: string | null): PendingMessage[] {
  return useSyncExternalStore(
    pendingMessages.subscribe,
    () => (conversationId ? pendingMessages.get(conversationId) : NONE),
    () => NONE,
  );
}
