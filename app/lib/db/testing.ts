// Shared set-up of the database tests: a quiet library and an empty database per test.
import logger from "@nozbe/watermelondb/utils/common/logger";
import { afterEach, beforeEach } from "vitest";
import { cleanup } from "@testing-library/react";
import type { Database } from "@nozbe/watermelondb";
import { database } from "./database";

logger.silence();

export function useEmptyDatabase(): void {
  // Components must let go of their live queries before the reset.
  afterEach(() => cleanup());
  beforeEach(async () => {
    await database.write(() => database.unsafeResetDatabase());
  });
}

type Saveable = { saveDatabase(done: (error: unknown) => void): void };
type LokiInside = { _dispatcher: { _worker: { _bridge: { driver: { loki: Saveable } } } } };

/** Writes the in-memory copy to IndexedDB now instead of on the storage library's timer. */
export function saveNow(db: Database): Promise<void> {
  const loki = (db.adapter.underlyingAdapter as unknown as LokiInside)._dispatcher._worker._bridge.driver.loki;
  return new Promise((resolve, reject) => loki.saveDatabase((e) => (e ? reject(e) : resolve())));
}
