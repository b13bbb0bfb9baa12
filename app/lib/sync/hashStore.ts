// Per-row hashes of synced rows, grouped into buckets by entity and scope,
// and the bucket summaries reconcile compares with the service's.
import { Q, type Model } from "@nozbe/watermelondb";
import { database, deleteWhere } from "../db";
import { logger } from "../log";

const TABLE = "sync_hashes";
const log = logger.child({ module: "reconcile" });

export interface HashEntry {
  entity: string;
  scopeToken: string;
  serverId: string;
  hash: string;
}

export interface BucketSummary {
  entity: string;
  scope_token: string;
  count: number;
  xor: string;
}

export interface BucketRow {
  id: string;
  hash: string;
}

const HASH_TEXT = /^[0-9a-fA-F]{16}$/;

/** A row hash as the service sends it: 16 hexadecimal digits. */
export function isValidHash(hash: unknown): hash is string {
  return typeof hash === "string" && HASH_TEXT.test(hash);
}

const bucketKey = (entity: string, scopeToken: string) => `${entity}\u0000${scopeToken}`;

/**
 * Records hashes: the last of each entity and service id counts; existing rows
 * move to the new bucket. A hash that is not 16 hex digits is not stored: it
 * would make every later summary unreadable.
 */
export async function recordHashes(entries: readonly HashEntry[]): Promise<void> {
  const byRow = new Map<string, HashEntry>();
  for (const entry of entries) {
    if (!isValidHash(entry.hash)) {
      log.warn({ entity: entry.entity, serverId: entry.serverId }, "reconcile: ignoring a row hash that is not 16 hex digits");
      continue;
    }
    byRow.set(bucketKey(entry.entity, entry.serverId), entry);
  }
  if (byRow.size === 0) return;
  const unique = [...byRow.values()];
  await database.write(async () => {
    const collection = database.get<Model>(TABLE);
    const entities = [...new Set(unique.map((e) => e.entity))];
    const existing = await collection
      .query(Q.where("entity", Q.oneOf(entities)), Q.where("server_id", Q.oneOf(unique.map((e) => e.serverId))))
      .fetch();
    const rows = new Map<string, Model>();
    for (const row of existing) rows.set(bucketKey(row._getRaw("entity") as string, row._getRaw("server_id") as string), row);
    const prepared = unique.map((entry) => {
      const set = (r: Model) => {
        r._setRaw("scope_token", entry.scopeToken);
        r._setRaw("hash", entry.hash);
      };
      const row = rows.get(bucketKey(entry.entity, entry.serverId));
      if (row) return row.prepareUpdate(set);
      return collection.prepareCreate((r) => {
        r._setRaw("entity", entry.entity);
        r._setRaw("server_id", entry.serverId);
        set(r);
      });
    });
    await database.batch(prepared);
  }, "recordHashes");
}

export function deleteHashesByServerIds(entity: string, serverIds: readonly string[]): Promise<number> {
  if (serverIds.length === 0) return Promise.resolve(0);
  return deleteWhere(TABLE, "deleteHashesByServerIds", [Q.where("entity", entity), Q.where("server_id", Q.oneOf([...serverIds]))]);
}

export function deleteHashesByScope(entity: string, scopeToken: string): Promise<number> {
  return deleteWhere(TABLE, "deleteHashesByScope", [Q.where("entity", entity), Q.where("scope_token", scopeToken)]);
}

export function clearAllHashes(): Promise<number> {
  return deleteWhere(TABLE, "clearAllHashes", []);
}

interface RawHash {
  entity: string;
  scope_token: string;
  server_id: string;
  hash: string;
}

async function allHashes(): Promise<RawHash[]> {
  return (await database.get<Model>(TABLE).query().unsafeFetchRaw()) as RawHash[];
}

/** XOR of 16-hex-digit hashes as unsigned 64-bit numbers, written as 16 lowercase hex digits. */
export function xorHashes(hashes: readonly string[]): string {
  let acc = 0n;
  for (const hash of hashes) {
    if (!isValidHash(hash)) throw new Error(`stored row hash is not 16 hex digits: ${JSON.stringify(hash)}`);
    acc ^= BigInt(`0x${hash}`);
  }
  return acc.toString(16).padStart(16, "0");
}

/**
 * One summary per bucket. Rows whose hash is unreadable (left by an older
 * client) are left out and logged rather than failing every summary.
 */
export async function bucketSummaries(): Promise<BucketSummary[]> {
  const buckets = new Map<string, { entity: string; scope_token: string; hashes: string[] }>();
  let skipped = 0;
  for (const row of await allHashes()) {
    if (!isValidHash(row.hash)) {
      skipped += 1;
      continue;
    }
    const key = bucketKey(row.entity, row.scope_token);
    let bucket = buckets.get(key);
    if (!bucket) buckets.set(key, (bucket = { entity: row.entity, scope_token: row.scope_token, hashes: [] }));
    bucket.hashes.push(row.hash);
  }
  if (skipped > 0) log.warn({ skipped }, "reconcile: left out stored hashes that are not 16 hex digits");
  return [...buckets.values()].map(({ entity, scope_token, hashes }) => ({
    entity,
    scope_token,
    count: hashes.length,
    xor: xorHashes(hashes),
  }));
}

/** The per-row hashes of one bucket. */
export async function bucketDetail(entity: string, scopeToken: string): Promise<BucketRow[]> {
  const rows = (await database
    .get<Model>(TABLE)
    .query(Q.where("entity", entity), Q.where("scope_token", scopeToken))
    .unsafeFetchRaw()) as RawHash[];
  return rows.map((row) => ({ id: row.server_id, hash: row.hash }));
}
