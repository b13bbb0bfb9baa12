// History sync: the page socket's owner, the change apply, reconcile and the status the banner shows.
export { historySyncConnection, HistorySyncConnection, MAX_APPLY_RETRIES, type ConnectionState, type HistorySyncOptions } from "./historySyncConnection";
export { startHistorySync, setHistorySyncPageHooks, RATE_LIMIT_MESSAGE, type HistorySyncPageHooks } from "./startHistorySync";
export { syncStatus, createSyncStatus, type SyncPhase, type SyncStatus, type SyncStatusStore } from "./syncStatus";
export { setAssistantOwner, setRingPresenter, type AssistantOwner, type RingPresenter } from "./owners";
export { forgetSyncCursor, readSyncCursor } from "./syncCursor";
export { bucketSummaries, clearAllHashes, deleteHashesByScope, deleteHashesByServerIds, recordHashes, xorHashes } from "./hashStore";
export { RECONCILE_INTERVAL_MS } from "./reconcile";
