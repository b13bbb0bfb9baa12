// Failed messages being sent again. One retry per message runs at a time; a
// message that went again is replaced by its new copy, so its thread leaves
// it out and it is never offered again (kept across reloads).
import { useMemo } from "react";
import { useStore } from "zustand";
import { createPersistedStore, storedObject } from "../../../lib/stores/persisted-store";

export const RETRIED_MESSAGES_KEY = "whatsapp-retried-messages";
/** The newest this many replaced messages are kept. */
export const KEPT_REPLACED = 500;

interface RetryState {
  /** Server ids of failed messages whose retry is running. */
  sending: readonly string[];
  /** Server ids of failed messages that went again, oldest first. */
  replaced: readonly string[];
}

export const retryStore = createPersistedStore<RetryState>(RETRIED_MESSAGES_KEY, () => ({ sending: [], replaced: [] }), {
  resetOnSignOut: true,
  partialize: (s) => ({ replaced: s.replaced }),
  sanitize: (stored) => {
    const list = storedObject(stored)?.replaced;
    return { replaced: Array.isArray(list) ? list.filter((id): id is string => typeof id === "string" && id !== "").slice(-KEPT_REPLACED) : [] };
  },
});

/** Starts a retry of `id`; false while one runs or once it went again. */
export function beginRetry(id: string): boolean {
  const { sending, replaced } = retryStore.getState();
  if (!id || sending.includes(id) || replaced.includes(id)) return false;
  retryStore.setState({ sending: [...sending, id] });
  return true;
}

/** Ends the retry of `id`; one that went marks the failed message replaced. */
export function finishRetry(id: string, went: boolean): void {
  const { sending, replaced } = retryStore.getState();
  retryStore.setState({
    sending: sending.filter((s) => s !== id),
    replaced: went ? [...replaced.filter((r) => r !== id), id].slice(-KEPT_REPLACED) : replaced,
  });
}

export const isRetrying = (id: string) => retryStore.getState().sending.includes(id);

/** The failed messages being sent again and those replaced, as sets, live. */
export function useRetries(): { sending: ReadonlySet<string>; replaced: ReadonlySet<string> } {
  const sending = useStore(retryStore, (s) => s.sending);
  const replaced = useStore(retryStore, (s) => s.replaced);
  return useMemo(() => ({ sending: new Set(sending), replaced: new Set(replaced) }), [sending, replaced]);
}
