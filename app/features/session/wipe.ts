import { wipeLocalDatabase } from "../../lib/db";
import { resetInitialCatchUp } from "./historySync";

/** Empties the local database; the next sign-in waits for a full first sync. */
export function wipeLocalData(): Promise<void> {
  return wipeLocalDatabase(resetInitialCatchUp);
}
