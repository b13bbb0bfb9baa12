// The stored history-sync cursor: reads that fail yield none, writes that fail are logged and ignored.
import { clearSyncCursor, getSyncCursor, setSyncCursor } from "../db";
import { logger } from "../log";

const log = logger.child({ module: "history-sync" });

export async function readSyncCursor(): Promise<string | null> {
  try {
    return await getSyncCursor();
  } catch (error) {
    log.error({ err: error }, "Error getting sync cursor");
    return null;
  }
}

export async function storeSyncCursor(cursor: string): Promise<void> {
  try {
    await setSyncCursor(cursor);
  } catch (error) {
    log.error({ err: error }, "Error setting sync cursor");
  }
}

export async function forgetSyncCursor(): Promise<void> {
  try {
    await clearSyncCursor();
  } catch (error) {
    log.error({ err: error }, "Error clearing sync cursor");
  }
}
