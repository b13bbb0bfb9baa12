// How many delivery-log moves the service announced per webhook, so a log can refresh.
import { create } from "zustand";
import { useStore } from "zustand";

interface WebhookMovesState {
  moves: Readonly<Record<string, number>>;
  noteMoved(webhookId: string): void;
}

export const webhookMovesStore = create<WebhookMovesState>()((set, get) => ({
  moves: {},
  noteMoved(webhookId) {
    set({ moves: { ...get().moves, [webhookId]: (get().moves[webhookId] ?? 0) + 1 } });
  },
}));

export function noteMoved(webhookId: string): void {
  webhookMovesStore.getState().noteMoved(webhookId);
}

export function useWebhookMoves(webhookId: string | null | undefined): number {
  return useStore(webhookMovesStore, (state) => (webhookId ? (state.moves[webhookId] ?? 0) : 0));
}
