// A page that has not opened the local database (the sign-in page opened on
// its own): sign-out's cursor removal and the wipe delete the stored copy.
// This file never imports the database module, as such a page does not.
import { IDBFactory } from "fake-indexeddb";
import { describe, expect, it, vi } from "vitest";
import { DATABASE_NAME } from "./names";
import { clearStoredSyncCursor, wipeStoredDatabase } from "./storedDatabase";

/** A stored copy as the storage driver keeps it; resolves with the open connection. */
function storedCopy(factory: IDBFactory): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const open = factory.open(DATABASE_NAME, 1);
    open.onupgradeneeded = () => open.result.createObjectStore("LokiIncrementalData", { keyPath: "key" });
    open.onsuccess = () => {
      const tx = open.result.transaction("LokiIncrementalData", "readwrite");
      tx.objectStore("LokiIncrementalData").put({ key: "local_storage.chunk.0", value: '[{"key":"sync_cursor","value":"c-9"}]' });
      tx.oncomplete = () => resolve(open.result);
    };
    open.onerror = () => reject(open.error);
  });
}

const storedNames = async (factory: IDBFactory) => (await factory.databases()).map((d) => d.name);

describe("sign-out on a page without the database open", () => {
  it.each([
    ["the cursor removal", (env: { indexedDB: IDBFactory }) => clearStoredSyncCursor(env)],
    ["the wipe", (env: { indexedDB: IDBFactory }) => wipeStoredDatabase(undefined, env)],
  ])("%s deletes the stored copy", async (_, run) => {
    const factory = new IDBFactory();
    (await storedCopy(factory)).close();
    expect(await storedNames(factory)).toEqual([DATABASE_NAME]);
    await run({ indexedDB: factory });
    expect(await storedNames(factory)).toEqual([]);
  });

  it("the wipe resets the first sync's catch-up too", async () => {
    const reset = vi.fn();
    await wipeStoredDatabase(reset, { indexedDB: new IDBFactory() });
    expect(reset).toHaveBeenCalledTimes(1);
  });

  it("does not hold sign-in back while another tab holds the copy; the copy goes once that tab lets go", async () => {
    const factory = new IDBFactory();
    const otherTab = await storedCopy(factory);
    const onBlocked = vi.fn();
    await wipeStoredDatabase(undefined, { indexedDB: factory, onBlocked });
    expect(onBlocked).toHaveBeenCalledTimes(1);
    // A later open waits for the pending deletion: it finds an empty database.
    const reopened = factory.open(DATABASE_NAME);
    otherTab.close();
    const stores = await new Promise<string[]>((resolve, reject) => {
      reopened.onsuccess = () => resolve([...reopened.result.objectStoreNames]);
      reopened.onerror = () => reject(reopened.error);
    });
    expect(stores).toEqual([]);
  });

  it("is done at once in a browser without IndexedDB", async () => {
    await expect(wipeStoredDatabase(undefined, { indexedDB: null })).resolves.toBeUndefined();
  });
});
