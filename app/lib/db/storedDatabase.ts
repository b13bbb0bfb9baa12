// Sign-out's work on the local database, for pages that have not opened it.
// The sign-in page clears the sync cursor and wipes the database every time
// it is entered; opening the database for that would load the database
// library, the models and the storage driver only to empty them. A page that
// has opened the database (the home, signing out) empties it through the
// database itself, so its live reads start over; any other page deletes the
// stored copy, which empties it just as well: tables, key-value storage and
// cursor. Other tabs holding the copy are told by the browser and reload
// (see tabs.ts).
import { logger } from "../log";
import { DATABASE_NAME } from "./names";

const log = logger.child({ module: "db" });

let opened = false;

/** Called once by the database module when the page's database is made. */
export function noteDatabaseOpened(): void {
  opened = true;
}

export interface StoredDatabaseEnv {
  indexedDB?: Pick<IDBFactory, "deleteDatabase"> | null;
  /** Told when another tab still holds the copy. */
  onBlocked?: () => void;
}

/**
 * Deletes the stored copy; a browser without IndexedDB has none. While
 * another tab holds the copy the deletion waits for it (that tab is told and
 * lets go), but sign-in need not: the browser opens the database again only
 * after a pending deletion is done, so nothing of the copy is read again.
 */
export function deleteStoredDatabase(env: StoredDatabaseEnv = {}): Promise<void> {
  const factory = env.indexedDB !== undefined ? env.indexedDB : typeof indexedDB === "undefined" ? null : indexedDB;
  if (!factory) return Promise.resolve();
  return new Promise((resolve, reject) => {
    const request = factory.deleteDatabase(DATABASE_NAME);
    request.onsuccess = () => resolve();
    request.onerror = () => reject(request.error ?? new Error("the stored local database could not be deleted"));
    request.onblocked = () => {
      (env.onBlocked ?? (() => log.warn("local database held by another tab; it is deleted once that tab lets go")))();
      resolve();
    };
  });
}

/** Removes the history-sync cursor from the key-value storage. */
export async function clearStoredSyncCursor(env?: StoredDatabaseEnv): Promise<void> {
  if (!opened) return deleteStoredDatabase(env);
  const { clearSyncCursor } = await import("./syncCursor");
  await clearSyncCursor();
}

/** Empties the whole local database (see wipeLocalDatabase for a page that has it open). */
export async function wipeStoredDatabase(resetInitialCatchUp?: () => void, env?: StoredDatabaseEnv): Promise<void> {
  if (!opened) {
    await deleteStoredDatabase(env);
    resetInitialCatchUp?.();
    return;
  }
  const { wipeLocalDatabase } = await import("./access/wipe");
  await wipeLocalDatabase(resetInitialCatchUp);
}
