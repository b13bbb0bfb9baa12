// History sync as sign-in, sign-out and the root layout use it. The sync
// module is loaded on first use, so the signed-out pages never load it; until
// it has been loaded there is no connection to stop, wait for or reset.
import type { TimingSpan } from "../../lib/log";
import { error as showErrorToast } from "../../ui/foundations/toastStore";

type SyncModule = typeof import("../../lib/sync");

let loaded: Promise<SyncModule> | null = null;

function syncModule(): Promise<SyncModule> {
  loaded ??= import("../../lib/sync").then((sync) => {
    sync.setHistorySyncPageHooks({ showErrorToast: (message) => showErrorToast(message) });
    return sync;
  });
  return loaded;
}

/** Starts history sync for the signed-in user. */
export async function startHistorySync(): Promise<void> {
  (await syncModule()).startHistorySync();
}

/** Tells history sync that nobody is signed in (it stops). */
export async function setHistorySyncSignedOut(): Promise<void> {
  if (loaded) (await loaded).historySyncConnection.setSignedIn(false);
}

/** Whether every frame queued so far was applied within `limitMs`. */
export async function whenHistorySyncIdleWithin(limitMs: number): Promise<boolean> {
  if (!loaded) return true;
  return (await loaded).historySyncConnection.whenIdleWithin(limitMs);
}

/** Forgets that the first catch-up was done, so the next sign-in waits for a full sync. */
export async function resetInitialCatchUp(): Promise<void> {
  if (loaded) (await loaded).historySyncConnection.resetInitialCatchUp();
}

/** Begins the trace of the session's first sync; sign-in's spans are its children. */
export async function traceFirstSync(): Promise<TimingSpan> {
  return (await syncModule()).historySyncConnection.traceFirstSync();
}
