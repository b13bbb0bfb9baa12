import { Database, type AppSchema } from "@nozbe/watermelondb";
import LokiJSAdapterExport from "@nozbe/watermelondb/adapters/lokijs";
import type { SchemaMigrations } from "@nozbe/watermelondb/Schema/migrations";
import { LokiMemoryAdapter } from "lokijs";
import { schema as currentSchema } from "./schema";
import { migrations as currentMigrations } from "./schema/migrations";
import { modelClasses } from "./models";
import { DATABASE_NAME } from "./names";
import { noteDatabaseOpened } from "./storedDatabase";
import { createTabCoordinator, type TabCoordinator } from "./tabs";

// The adapter ships as CommonJS with a default export. Node-style interop (used
// when this package is an ES module) hands over the whole exports object, other
// interop hands over the class; accept both.
const LokiJSAdapter =
  (LokiJSAdapterExport as unknown as { default?: typeof LokiJSAdapterExport }).default ?? LokiJSAdapterExport;

export interface LocalDatabaseOptions {
  /** "memory" keeps nothing across a reload (tests); "indexeddb" is the browser's storage. */
  storage: "indexeddb" | "memory";
  name?: string;
  schema?: AppSchema;
  /** null opens without migrations (a database of another version). */
  migrations?: SchemaMigrations | null;
  tabs?: TabCoordinator;
}

export function createLocalDatabase(options: LocalDatabaseOptions): Database {
  const schema = options.schema ?? currentSchema;
  const adapter = new LokiJSAdapter({
    dbName: options.name ?? DATABASE_NAME,
    schema,
    ...(options.migrations === null ? {} : { migrations: options.migrations ?? currentMigrations }),
    useWebWorker: false,
    useIncrementalIndexedDB: true,
    ...(options.storage === "memory" ? { _testLokiAdapter: new LokiMemoryAdapter() } : {}),
    ...(options.tabs
      ? {
          extraIncrementalIDBOptions: {
            onDidOverwrite: options.tabs.onDidOverwrite,
            onversionchange: options.tabs.onVersionChange,
          },
        }
      : {}),
    onSetUpError: (error: Error) => console.error("local database set-up failed", error),
  });
  // An older schema (opened to test migrations) lacks some tables; their models stay out.
  return new Database({ adapter, modelClasses: modelClasses.filter((m) => m.table in schema.tables) });
}

// Unit tests, and any evaluation outside a browser (the build renders the root
// page once in Node), get an in-memory database and no tab coordination.
const inBrowser = typeof window !== "undefined" && typeof indexedDB !== "undefined";

/** The page's one database. */
export const database: Database =
  import.meta.env.MODE === "test" || !inBrowser
    ? createLocalDatabase({ storage: "memory" })
    : createLocalDatabase({ storage: "indexeddb", tabs: createTabCoordinator() });
noteDatabaseOpened();
