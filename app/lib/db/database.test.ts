import "fake-indexeddb/auto";
import { describe, expect, it, vi } from "vitest";
import { saveNow } from "./testing";
import type { Database, Model } from "@nozbe/watermelondb";
import { createLocalDatabase, database } from "./database";
import { DATABASE_NAME } from "./names";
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
