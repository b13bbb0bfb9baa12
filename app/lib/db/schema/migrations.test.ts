import "fake-indexeddb/auto";
import { describe, expect, it } from "vitest";
import { appSchema, type Database, type Model } from "@nozbe/watermelondb";
import { saveNow } from "../testing";
import { createLocalDatabase } from "../database";
import { toTableSchema, type TableDefinition } from "./columns";
import { schema, tableDefinitions } from ".";
import { migrationHistory } from "./migrations";

// The schema as it stood at an older version: the later steps taken back out.
function schemaAt(version: number) {
  const later = migrationHistory.filter((m) => m.toVersion > version).flatMap((m) => m.steps);
  const created = new Set(later.filter((s) => s.kind === "create").map((s) => s.table.name));
  const tables = tableDefinitions
    .filter((t) => !created.has(t.name))
    .map((t): TableDefinition => {
      const added = new Set(later.flatMap((s) => (s.kind === "add" && s.table.name === t.name ? s.columns : [])));
      return { name: t.name, columns: t.columns.filter((c) => !added.has(c.name)) };
    });
  return appSchema({ version, tables: tables.map(toTableSchema) });
}

let counter = 0;

async function writeAt(version: number): Promise<string> {
  const name = `migration_test_${counter++}`;
  const old = createLocalDatabase({ storage: "indexeddb", name, schema: schemaAt(version), migrations: null });
  await old.write(async () => {
    await old.get<Model>("balance").create((r) => r._setRaw("balance_usd", "4.20"));
    await old.get<Model>("desk_phones").create((r) => {
      r._setRaw("server_id", "d1");
      r._setRaw("label", "Front desk");
    });
  });
  await old.localStorage.set("sync_cursor", "c-old");
  await saveNow(old);
  return name;
}

async function reopen(name: string): Promise<Database> {
  const db = createLocalDatabase({ storage: "indexeddb", name });
  await db.get<Model>("balance").query().fetchCount();
  return db;
}

describe("schema migrations", () => {
  it("keeps rows written at 62 and gives them the new columns", async () => {
    const db = await reopen(await writeAt(62));
    expect(db.schema.version).toBe(75);
    const [balance] = await db.get<Model>("balance").query().fetch();
    expect(balance!._getRaw("balance_usd")).toBe("4.20");
    expect([balance!._getRaw("included_granted_usd"), balance!._getRaw("included_left_usd"), balance!._getRaw("included_resets_at")]).toEqual([
      null,
      null,
      null,
    ]);
    const [phone] = await db.get<Model>("desk_phones").query().fetch();
    expect(phone!._getRaw("label")).toBe("Front desk");
    expect(phone!._getRaw("offline_since")).toBeNull();
    expect(phone!._getRaw("alert_when_offline")).toBe(false);
    // Tables created by the steps exist and are empty.
    expect(await db.get<Model>("custom_voices").query().fetchCount()).toBe(0);
    expect(await db.localStorage.get("sync_cursor")).toBe("c-old");
  });

  it.each([61, 76])("starts empty at 75 from a database at %i", async (version) => {
    const name = await writeAt(version);
    const db = await reopen(name);
    expect(await db.get<Model>("balance").query().fetchCount()).toBe(0);
    expect(await db.get<Model>("desk_phones").query().fetchCount()).toBe(0);
    expect(await db.localStorage.get("sync_cursor")).toBeUndefined();
  });

  it("the schema at 75 equals the schema at 62 plus every step", () => {
    expect(schemaAt(75)).toEqual(schema);
    expect(Object.keys(schemaAt(62).tables)).toHaveLength(44 - 4);
  });
});
