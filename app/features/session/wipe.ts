// The wipe alone, not the database package's tables: the sign-in page runs it.
import { wipeLocalDatabase } from "../../lib/db/access/wipe";
import { resetInitialCatchUp } from "./historySync";

/** Empties the local database; the next sign-in waits for a full first sync. */
export async function wipeLocalData(): Promise<void> {
  await wipeLocalDatabase();
  await resetInitialCatchUp();
}
