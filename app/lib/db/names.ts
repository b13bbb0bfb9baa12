/** The IndexedDB database that holds the pages' local copy. */
export const DATABASE_NAME = "quillmere_web_v23";

/** Key-value entry holding the history-sync cursor. */
export const SYNC_CURSOR_KEY = "sync_cursor";
