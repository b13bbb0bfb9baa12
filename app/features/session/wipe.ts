import { wipeLocalDatabase } from "../../lib/db";
import { resetInitialCatchUp } from "./historySync";

/** Empties the local database; the next sign-in waits for a full first sync. */
export async function wipeLocalData(): Promise<void> {
  await wipeLocalDatabase();
  await resetInitialCatchUp();
}
