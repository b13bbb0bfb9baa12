import { Q, type Model } from "@nozbe/watermelondb";
import { database } from "../database";

/** Permanently deletes every matching row; no conditions deletes the whole table. Yields the count. */
export async function deleteWhere(table: string, writeName: string, conditions: readonly Q.Clause[]): Promise<number> {
  return database.write(async () => {
    const rows = await database.get<Model>(table).query(...conditions).fetch();
    if (rows.length === 0) return 0;
    await database.batch(rows.map((row) => row.prepareDestroyPermanently()));
    return rows.length;
  }, writeName);
}

/** Deletes the rows of the given service ids; an empty list does nothing. */
export async function deleteByServerIds(table: string, writeName: string, serverIds: readonly string[]): Promise<number> {
  const ids = serverIds.filter((id) => typeof id === "string" && id !== "");
  if (ids.length === 0) return 0;
  return deleteWhere(table, writeName, [Q.where("server_id", Q.oneOf(ids))]);
}

/**
 * Deletes the rows of one scope (a column equal to an id). A missing or empty
 * id deletes nothing: it must never turn into a delete without conditions,
 * which would empty the whole table.
 */
export async function deleteByScope(
  table: string,
  writeName: string,
  column: string,
  scopeId: string | null | undefined,
  extra: readonly Q.Clause[] = [],
): Promise<number> {
  if (typeof scopeId !== "string" || scopeId === "") return 0;
  return deleteWhere(table, writeName, [Q.where(column, scopeId), ...extra]);
}

/** The `server_id` values of a table. */
export async function serverIdSet(table: string): Promise<Set<string>> {
  const rows = (await database.get<Model>(table).query().unsafeFetchRaw()) as { server_id?: unknown }[];
  const ids = new Set<string>();
  for (const row of rows) if (typeof row.server_id === "string") ids.add(row.server_id);
  return ids;
}
