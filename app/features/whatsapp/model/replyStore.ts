// The reply target of each open WhatsApp thread: set by "Reply", cleared by a
// send that used it or by "Stop replying".
import { createStore } from "zustand/vanilla";

export interface ReplyTarget {
  serverId: string;
  /** Who wrote it, for the bar. */
  author: string;
  /** A line of it. */
  preview: string;
}

interface ReplyState {
  targets: Record<string, ReplyTarget>;
  set(conversationId: string, target: ReplyTarget): void;
  clear(conversationId: string, onlyIf?: string): void;
}

export const replyStore = createStore<ReplyState>()((set) => ({
  targets: {},
  set: (conversationId, target) => set((s) => ({ targets: { ...s.targets, [conversationId]: target } })),
  clear: (conversationId, onlyIf) =>
    set((s) => {
      const current = s.targets[conversationId];
      if (!current || (onlyIf !== undefined && current.serverId !== onlyIf)) return s;
      const { [conversationId]: _gone, ...rest } = s.targets;
      return { targets: rest };
    }),
}));
