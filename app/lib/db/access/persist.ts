// The local database keeps its rows in memory and writes them to IndexedDB
// on the storage library's own timer, half a second or so after a change.
// Code that stores a record the service has confirmed waits for this save
// before it reports success, so a reload inside that moment loses nothing.
import type { Database } from "@nozbe/watermelondb";
import { database } from "../database";

type Saveable = { saveDatabase(done: (error: unknown) => void): void };
type LokiInside = { _driver?: { loki?: Saveable } };

/**
 * Writes the in-memory copy to its storage now. A save already running is
 * followed by one more, so every change made before the call is on disk
 * when the promise resolves.
 */
export function saveLocalDatabase(db: Database = database): Promise<void> {
  const loki = (db.adapter.underlyingAdapter as unknown as LokiInside)._driver?.loki;
  if (!loki) return Promise.reject(new Error("The local database is not open"));
  return new Promise((resolve, reject) => loki.saveDatabase((error) => (error ? reject(error) : resolve())));
}
