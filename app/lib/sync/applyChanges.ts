// Applying one frame's changes to the local tables. Changes are taken in
// frame order: within a batch every entity's wipes run first, then its
// upserts, then its deletes, with one store call per entity and operation.
// When a later change would be undone by that fixed order (a row deleted and
// then upserted again, a scope wiped after rows were upserted into it) the
// net effect of the frame order is kept: a delete followed by an upsert of
// the same row keeps the upsert, and a wipe after pending changes to its
// table starts a new batch.
import { logger, startTiming, type TimingSpan } from "../log";
import { changeList, type SyncChange } from "./changes";
import type { ApplyContext, SyncEntity, SyncUpsert } from "./entities";
import {
  clearAllHashes,
  deleteHashesByScope,
  deleteHashesByServerIds,
  recordHashes,
  type HashEntry,
} from "./hashStore";

const log = logger.child({ module: "history-sync" });

export interface ApplyOptions {
  reset?: boolean;
  /** Parent of the apply spans. */
  parent?: TimingSpan | null;
}

export interface ApplySummary {
  upserts: number;
  deletes: number;
}

interface Batch {
  wipes: Map<string, Array<{ scopeIndex: number; id: string }>>;
  upserts: Map<string, Map<string, SyncUpsert>>;
  deletes: Map<string, Set<string>>;
  /** Which entity holds a pending upsert / delete of a row, by table and id. */
  upsertOwner: Map<string, string>;
  deleteOwner: Map<string, string>;
  pendingTables: Set<string>;
  hashes: Map<string, HashEntry>;
  hashDeletes: Map<string, Set<string>>;
  forget: Array<{ entity: string; scopeToken: string }>;
}

function newBatch(): Batch {
  return {
    wipes: new Map(),
    upserts: new Map(),
    deletes: new Map(),
    upsertOwner: new Map(),
    deleteOwner: new Map(),
    pendingTables: new Set(),
    hashes: new Map(),
    hashDeletes: new Map(),
    forget: [],
  };
}

const isEmpty = (batch: Batch) =>
  batch.wipes.size === 0 && batch.upserts.size === 0 && batch.deletes.size === 0 && batch.hashes.size === 0 && batch.hashDeletes.size === 0 && batch.forget.length === 0;

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const key = (a: string, b: string) => `${a}\u0000${b}`;

function entry<K, V>(map: Map<K, V>, k: K, make: () => V): V {
  let value = map.get(k);
  if (value === undefined) map.set(k, (value = make()));
  return value;
}

export class ChangeApplier {
  private readonly byName: Map<string, SyncEntity>;
  private readonly seenUnknown = new Set<string>();

  constructor(
    private readonly entities: readonly SyncEntity[],
    private readonly context: () => ApplyContext,
  ) {
    this.byName = new Map(entities.map((e) => [e.name, e]));
  }

  async apply(rawChanges: unknown, options: ApplyOptions = {}): Promise<ApplySummary> {
    const parent = options.parent ?? null;
    if (options.reset) await this.resetTables(parent);

    const unknown = new Map<string, number>();
    const batches: Batch[] = [newBatch()];
    let upserts = 0;
    let deletes = 0;
    for (const change of changeList(rawChanges)) {
      const entityName = typeof change.entity === "string" ? change.entity : String(change.entity);
      const entity = this.byName.get(entityName);
      if (!entity) {
        unknown.set(entityName, (unknown.get(entityName) ?? 0) + 1);
        continue;
      }
      if (change.change_type === "upsert") upserts += 1;
      else deletes += 1;
      this.sort(entity, change, batches);
    }
    this.reportUnknown(unknown);
    for (const batch of batches) if (!isEmpty(batch)) await this.run(batch, parent);
    return { upserts, deletes };
  }

  private sort(entity: SyncEntity, change: SyncChange, batches: Batch[]): void {
    let batch = batches[batches.length - 1]!;
    const table = entity.table ?? entity.name;
    const entityId = text(change.entity_id);

    if (change.change_type === "delete" && !entityId && typeof change.selector === "string") {
      const match = matchSelector(entity, change.selector);
      if (!match) {
        log.warn({ entity: entity.name, selector: change.selector }, "unhandled bulk-delete selector");
        return;
      }
      if (batch.pendingTables.has(table)) {
        batch = newBatch();
        batches.push(batch);
      }
      entry(batch.wipes, entity.name, () => []).push({ scopeIndex: match.scopeIndex, id: match.id });
      batch.forget.push({ entity: entity.name, scopeToken: match.scopeToken });
      return;
    }

    if (change.change_type === "upsert" && typeof change.payload === "object" && change.payload !== null) {
      const payload = change.payload as Record<string, unknown>;
      const upsert: SyncUpsert = { entityId, payload };
      const rowId = entityId ?? text(payload.id);
      const rowKey = rowId ? key(table, rowId) : null;
      const upsertsOf = entry(batch.upserts, entity.name, () => new Map<string, SyncUpsert>());
      if (rowKey) {
        // A delete of this row earlier in the frame is superseded by this upsert.
        const deleteOwner = batch.deleteOwner.get(rowKey);
        if (deleteOwner) {
          batch.deletes.get(deleteOwner)?.delete(rowId!);
          batch.deleteOwner.delete(rowKey);
        }
        const upsertOwner = batch.upsertOwner.get(rowKey);
        if (upsertOwner && upsertOwner !== entity.name) batch.upserts.get(upsertOwner)?.delete(rowId!);
        upsertsOf.delete(rowId!); // the last upsert of a row counts, in its own position
        upsertsOf.set(rowId!, upsert);
        batch.upsertOwner.set(rowKey, entity.name);
      } else {
        upsertsOf.set(`\u0001${upsertsOf.size}`, upsert);
      }
      batch.pendingTables.add(table);
      if (entityId && typeof change.hash === "string") {
        const scopeToken = entity.scopeToken(upsert, this.context());
        if (scopeToken) {
          batch.hashes.set(key(entity.name, entityId), { entity: entity.name, scopeToken, serverId: entityId, hash: change.hash });
          batch.hashDeletes.get(entity.name)?.delete(entityId);
        }
      }
      return;
    }

    if (change.change_type === "delete" && entityId) {
      const rowKey = key(table, entityId);
      if (entity.deleteMany) {
        const upsertOwner = batch.upsertOwner.get(rowKey);
        if (upsertOwner) {
          batch.upserts.get(upsertOwner)?.delete(entityId);
          batch.upsertOwner.delete(rowKey);
        }
        entry(batch.deletes, entity.name, () => new Set()).add(entityId);
        batch.deleteOwner.set(rowKey, entity.name);
        batch.pendingTables.add(table);
      }
      batch.hashes.delete(key(entity.name, entityId));
      entry(batch.hashDeletes, entity.name, () => new Set()).add(entityId);
      return;
    }

    log.warn({ entity: entity.name, changeType: change.change_type }, "unhandled single-row change — ignoring");
  }

  private reportUnknown(unknown: Map<string, number>): void {
    for (const [entity, count] of unknown) {
      if (this.seenUnknown.has(entity)) {
        log.debug({ entity, count }, "unknown sync entity — ignored");
      } else {
        this.seenUnknown.add(entity);
        log.warn({ entity, count }, "unknown sync entity — ignoring (client is older than the server)");
      }
    }
  }

  private async resetTables(parent: TimingSpan | null): Promise<void> {
    log.info("reset frame — clearing synced tables before rebuild");
    const clears = new Set<() => Promise<unknown>>();
    for (const entity of this.entities) if (entity.clear) clears.add(entity.clear);
    await spanned("sync.reset_tables", {}, parent, () => Promise.all([...[...clears].map((clear) => clear()), clearAllHashes()]));
  }

  private async run(batch: Batch, parent: TimingSpan | null): Promise<void> {
    for (const entity of this.entities) {
      const wipes = batch.wipes.get(entity.name);
      if (!wipes) continue;
      for (let scopeIndex = 0; scopeIndex < entity.scopes.length; scopeIndex++) {
        for (const wipe of wipes.filter((w) => w.scopeIndex === scopeIndex)) {
          await spanned("sync.apply", attributes(entity, "wipe", 1), parent, () => entity.scopes[scopeIndex]!.wipe(wipe.id));
        }
      }
    }
    for (const entity of this.entities) {
      const upserts = [...(batch.upserts.get(entity.name)?.values() ?? [])];
      if (upserts.length === 0) continue;
      await spanned("sync.apply", attributes(entity, "upsert", upserts.length), parent, () => entity.store(upserts));
    }
    for (const entity of this.entities) {
      const ids = [...(batch.deletes.get(entity.name) ?? [])];
      if (ids.length === 0 || !entity.deleteMany) continue;
      await spanned("sync.apply", attributes(entity, "delete", ids.length), parent, () => entity.deleteMany!(ids));
    }
    const hashes = [...batch.hashes.values()];
    const hashDeletes = [...batch.hashDeletes].filter(([, ids]) => ids.size > 0);
    if (hashes.length === 0 && hashDeletes.length === 0 && batch.forget.length === 0) return;
    const rows = hashes.length + hashDeletes.reduce((n, [, ids]) => n + ids.size, 0);
    await spanned("sync.hash_store", { "sync.rows": rows }, parent, async () => {
      for (const { entity, scopeToken } of batch.forget) await deleteHashesByScope(entity, scopeToken);
      await recordHashes(hashes);
      for (const [entity, ids] of hashDeletes) await deleteHashesByServerIds(entity, [...ids]);
    });
  }
}

function attributes(entity: SyncEntity, op: string, rows: number) {
  return { "sync.entity": entity.name, "sync.op": op, "sync.rows": rows };
}

// Each store call is one database write on the main thread; between them the
// page gets a turn, so a large frame blocks it for one table at a time.
function yieldToPage(): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, 0));
}

async function spanned<T>(name: string, attrs: Record<string, unknown>, parent: TimingSpan | null, run: () => Promise<T>): Promise<T> {
  const span = startTiming(name, { attributes: attrs, parent });
  try {
    const result = await run();
    span.end();
    await yieldToPage();
    return result;
  } catch (error) {
    span.fail("error", error instanceof Error ? error.message : String(error));
    throw error;
  }
}

/**
 * The scope a bulk-delete selector names: the first of the entity's prefixes
 * the selector begins with (prefix + ":"), and the id after it. The whole
 * table's scope may be named "global" alone; its rows' hashes live in the
 * "global" bucket, which the wipe forgets with them.
 */
export function matchSelector(entity: SyncEntity, selector: string): { scopeIndex: number; id: string; scopeToken: string } | null {
  for (let scopeIndex = 0; scopeIndex < entity.scopes.length; scopeIndex++) {
    const prefix = entity.scopes[scopeIndex]!.prefix;
    if (prefix === "global" && (selector === "global" || selector.startsWith("global:"))) {
      return { scopeIndex, id: selector.slice("global:".length), scopeToken: "global" };
    }
    if (selector.startsWith(`${prefix}:`)) {
      const id = selector.slice(prefix.length + 1);
      return { scopeIndex, id, scopeToken: `${prefix}:${id}` };
    }
  }
  return null;
}
