import { Database, type AppSchema } from "@nozbe/watermelondb";
import LokiJSAdapter from "@nozbe/watermelondb/adapters/lokijs";
import type { SchemaMigrations } from "@nozbe/watermelondb/Schema/migrations";
import { LokiMemoryAdapter } from "lokijs";
import { schema as currentSchema } from "./schema";
import { migrations as currentMigrations } from "./schema/migrations";
import { modelClasses } from "./models";
import { DATABASE_NAME } from "./names";
import { createTabCoordinator, type TabCoordinator } from "./tabs";

export interface LocalDatabaseOptions {
  /** "memory" keeps nothing across a reload (tests); "indexeddb" is the browser's storage. */
  storage: "indexeddb" | "memory";
  name?: string;
  schema?: AppSchema;
  migrations?: SchemaMigrations;
  tabs?: TabCoordinator;
}

export function createLocalDatabase(options: LocalDatabaseOptions): Database {
  const adapter = new LokiJSAdapter({
    dbName: options.name ?? DATABASE_NAME,
    schema: options.schema ?? currentSchema,
    migrations: options.migrations ?? currentMigrations,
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
  return new Database({ adapter, modelClasses });
}

/** The page's one database. Unit tests get an in-memory one. */
export const database: Database =
  import.meta.env.MODE === "test"
    ? createLocalDatabase({ storage: "memory" })
    : createLocalDatabase({ storage: "indexeddb", tabs: createTabCoordinator() });
