import "fake-indexeddb/auto";
import { describe, expect, it, vi } from "vitest";
import { saveNow } from "./testing";
import type { Database, Model } from "@nozbe/watermelondb";
import { createLocalDatabase, database } from "./database";
import { getDatabaseGeneration } from "./access/generation";
import { DATABASE_NAME } from "./names";
import { clearStoredSyncCursor, wipeStoredDatabase } from "./storedDatabase";
import { getSyncCursor, setSyncCursor } from "./syncCursor";
import { tableDefinitions } from "./schema";

describe("database", () => {
  it("starts at schema version 75 with every table empty", async () => {
    expect(database.schema.version).toBe(75);
    expect(Object.keys(database.schema.tables)).toHaveLength(44);
    for (const { name } of tableDefinitions) {
      expect(await database.get<Model>(name).query().fetchCount(), name).toBe(0);
    }
  });

  it("registers a model for every table", () => {
    for (const { name } of tableDefinitions) {
      expect(database.get<Model>(name).modelClass.table).toBe(name);
    }
  });

  it("creates its IndexedDB database under the product's name", async () => {
    const db = createLocalDatabase({ storage: "indexeddb" });
    await db.get<Model>("contacts").query().fetchCount();
    const names = (await indexedDB.databases()).map((d) => d.name);
    expect(names).toContain(DATABASE_NAME);
  });
});


describe("sign-out on a page with the database open", () => {
  it("clears the cursor and wipes through the database, so its live reads start over", async () => {
    await setSyncCursor("c-1");
    await database.write(() => database.get<Model>("contacts").create((r) => r._setRaw("server_id", "ct-1")));
    const generation = getDatabaseGeneration();
    await clearStoredSyncCursor();
    expect(await getSyncCursor()).toBeNull();
    const reset = vi.fn();
    await wipeStoredDatabase(reset);
    expect(await database.get<Model>("contacts").query().fetchCount()).toBe(0);
    expect(getDatabaseGeneration()).toBe(generation + 1);
    expect(reset).toHaveBeenCalledTimes(1);
  });
});

describe("two tabs on one stored database", () => {
  it("reports through the overwrite hook when a tab's save replaces another tab's", async () => {
    const tabs = () => ({ onDidOverwrite: vi.fn(), onVersionChange: vi.fn() });
    const [tabA, tabB] = [tabs(), tabs()];
    const a = createLocalDatabase({ storage: "indexeddb", name: "two_tabs", tabs: tabA });
    const b = createLocalDatabase({ storage: "indexeddb", name: "two_tabs", tabs: tabB });
    const addContact = (db: Database, id: string) =>
      db.write(() => db.get<Model>("contacts").create((r) => r._setRaw("server_id", id)));

    await addContact(a, "from-a");
    await saveNow(a);
    await addContact(b, "from-b");
    await saveNow(b);
    expect(tabB.onDidOverwrite).toHaveBeenCalledTimes(1);
    expect(tabA.onDidOverwrite).not.toHaveBeenCalled();
  });
});
