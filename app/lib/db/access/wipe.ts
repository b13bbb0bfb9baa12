import { database } from "../database";
import { bumpDatabaseGeneration } from "./generation";

/**
 * Empties the whole local database at sign-out: every table and the
 * key-value storage (so the history-sync cursor too), then every live read
 * starts over. History sync passes its own reset of the initial catch-up.
 */
export async function wipeLocalDatabase(resetInitialCatchUp?: () => void): Promise<void> {
  await database.write(() => database.unsafeResetDatabase(), "wipeLocalDatabase");
  bumpDatabaseGeneration();
  resetInitialCatchUp?.();
}
