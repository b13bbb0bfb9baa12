// History sync as sign-in, sign-out and the root layout use it: start it,
// tell it nobody is signed in, wait for it to settle, reset its catch-up
// state after a wipe and open the first-sync trace that sign-in times itself
// under. The connection itself lives in its own module; until it is part of
// the pages these calls have nothing to talk to and do nothing.
import type { TimingSpan } from "../../lib/log";

/** Starts history sync for the signed-in user; loaded on demand. */
export async function startHistorySync(): Promise<void> {}

/** Tells history sync that nobody is signed in (it stops). */
export function setHistorySyncSignedOut(): void {}

/** Settles once every frame queued so far has been applied. */
export function whenHistorySyncIdle(): Promise<void> {
  return Promise.resolve();
}

/** Forgets that the first catch-up was done, so the next sign-in waits for a full sync. */
export function resetInitialCatchUp(): void {}

/** Begins the trace of the session's first sync; sign-in's spans are its children. */
export function traceFirstSync(): TimingSpan | null {
  return null;
}
