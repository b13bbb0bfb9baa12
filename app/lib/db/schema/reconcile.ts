import { col, table } from "./columns";

export const syncHashesTable = table("sync_hashes", [
  col("entity", "string", "indexed"),
  col("scope_token", "string", "indexed"),
  col("server_id", "string", "indexed"),
  col("hash", "string"),
]);

export const reconcileTables = [syncHashesTable] as const;
