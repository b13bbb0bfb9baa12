import { database } from "./database";
import { SYNC_CURSOR_KEY } from "./names";

export function getSyncCursor(): Promise<string | null> {
  return database.localStorage.get<string>(SYNC_CURSOR_KEY).then((value) => value ?? null);
}

export function setSyncCursor(cursor: string): Promise<void> {
  return database.localStorage.set(SYNC_CURSOR_KEY, cursor);
}

export function clearSyncCursor(): Promise<void> {
  return database.localStorage.remove(SYNC_CURSOR_KEY);
}
