// Not the database package's entry: the sign-in page runs the wipe without
// loading the database (see storedDatabase.ts).
import { wipeStoredDatabase } from "../../lib/db/storedDatabase";
import { resetInitialCatchUp } from "./historySync";

/** Empties the local database; the next sign-in waits for a full first sync. */
export async function wipeLocalData(): Promise<void> {
  await wipeStoredDatabase();
  await resetInitialCatchUp();
}
