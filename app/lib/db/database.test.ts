import "fake-indexeddb/auto";
import { describe, expect, it } from "vitest";
import type { Model } from "@nozbe/watermelondb";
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
