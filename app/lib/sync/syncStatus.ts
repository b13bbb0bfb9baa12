// The history-sync status the connection banner shows: one per page.

export type SyncStatus =
  | { phase: "stopped" }
  | { phase: "connecting" }
  | { phase: "catchingUp" }
  | { phase: "live" }
  | { phase: "waiting"; retryAt: number }
  | { phase: "halted" };

export type SyncPhase = SyncStatus["phase"];

function sameStatus(a: SyncStatus, b: SyncStatus): boolean {
  if (a.phase !== b.phase) return false;
  return a.phase !== "waiting" || a.retryAt === (b as { retryAt: number }).retryAt;
}

export interface SyncStatusStore {
  get(): SyncStatus;
  subscribe(listener: (status: SyncStatus) => void): () => void;
  set(status: SyncStatus): void;
}

export function createSyncStatus(): SyncStatusStore {
  let current: SyncStatus = { phase: "stopped" };
  const listeners = new Set<(status: SyncStatus) => void>();
  return {
    get: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    set(status) {
      // An equal status tells nobody.
      if (sameStatus(current, status)) return;
      current = status;
      for (const listener of [...listeners]) listener(status);
    },
  };
}

/** The page's history-sync status. */
export const syncStatus: SyncStatusStore = createSyncStatus();
