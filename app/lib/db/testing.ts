// Shared set-up of the database tests: a quiet library and an empty database per test.
import logger from "@nozbe/watermelondb/utils/common/logger";
import { afterEach, beforeEach } from "vitest";
import { cleanup } from "@testing-library/react";
import type { Database } from "@nozbe/watermelondb";
import { database } from "./database";
import { saveLocalDatabase } from "./access/persist";

logger.silence();

export function useEmptyDatabase(): void {
  // Components must let go of their live queries before the reset.
  afterEach(() => cleanup());
  beforeEach(async () => {
    await database.write(() => database.unsafeResetDatabase());
  });
}

/** Writes the in-memory copy to IndexedDB now instead of on the storage library's timer. */
export const saveNow = (db: Database): Promise<void> => saveLocalDatabase(db);
