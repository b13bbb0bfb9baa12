// Reads the pages' IndexedDB copy from a page of the same origin
// that does not run the application (tests/e2e/boot/reader.html loads LokiJS).
import type { Page } from "playwright-core";

export const DATABASE_NAME = "quillmere_web_v23";

declare global {
  interface Window {
    loki: new (name: string, options: { adapter: unknown }) => LokiDb;
    IncrementalIndexedDBAdapter: new () => unknown;
  }
}

interface LokiDb {
  loadDatabase(options: object, done: (error?: unknown) => void): void;
  collections: Array<{ name: string; count(): number; data: Array<Record<string, unknown>> }>;
}

/**
 * Documents per table (only tables that hold any) and the keys of the
 * key-value storage, where the database driver keeps its schema version.
 */
export async function storedContent(page: Page): Promise<{ tables: Record<string, number>; keys: string[] }> {
  return page.evaluate(async (name) => {
    const db = new window.loki(name, { adapter: new window.IncrementalIndexedDBAdapter() });
    await new Promise<void>((done, fail) => db.loadDatabase({}, (error) => (error ? fail(error) : done())));
    const tables: Record<string, number> = {};
    let keys: string[] = [];
    for (const collection of db.collections) {
      if (collection.name === "local_storage") keys = collection.data.map((entry) => String(entry.key)).sort();
      else if (collection.count() > 0) tables[collection.name] = collection.count();
    }
    return { tables, keys };
  }, DATABASE_NAME);
}
