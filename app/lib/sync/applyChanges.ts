// Applying one frame's changes to the local tables, in the fixed order the
// service builds its frames for: every entity's wipes, then every entity's
// upserts, then every entity's deletes, with one store call per entity and
// operation. So a frame that upserts and deletes one row ends with the row
// deleted, and a scope wipe listed after the scope's new rows keeps them.
//
// A frame's apply belongs to one sync run. When the run is over (sign-out
// stopped sync, or it halted) the apply stops before its next write: the
// database may already have been wiped for the next user.
import { logger, startTiming, type TimingSpan } from "../log";
import { yieldToPage } from "../time/yieldToPage";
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
  /** Whether the sync run this apply belongs to is still the current one; checked before every write. */
  isCurrent?: () => boolean;
}

export interface ApplySummary {
  upserts: number;
  deletes: number;
  /** The run ended before every write was made; the rest of the frame was not written. */
  stopped: boolean;
}

interface Batch {
  wipes: Map<string, Array<{ scopeIndex: number; id: string }>>;
  /** Upserts by row id: the last upsert of a row counts. Rows without an id keep their place. */
  upserts: Map<string, Map<string, SyncUpsert>>;
  deletes: Map<string, Set<string>>;
  hashes: Map<string, HashEntry>;
  hashDeletes: Map<string, Set<string>>;
  forget: Array<{ entity: string; scopeToken: string }>;
}

function newBatch(): Batch {
  return { wipes: new Map(), upserts: new Map(), deletes: new Map(), hashes: new Map(), hashDeletes: new Map(), forget: [] };
}

const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const key = (a: string, b: string) => `${a}\u0000${b}`;

function entry<K, V>(map: Map<K, V>, k: K, make: () => V): V {
  let value = map.get(k);
  if (value === undefined) map.set(k, (value = make()));
  return value;
}

/** Thrown inside a run to end it early; never leaves the applier. */
class RunEnded extends Error {}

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
    const isCurrent = options.isCurrent ?? (() => true);
    const guard = () => {
      if (!isCurrent()) throw new RunEnded();
    };

    const unknown = new Map<string, number>();
    const batch = newBatch();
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
      this.sort(entity, change, batch);
    }
    this.reportUnknown(unknown);

    try {
      if (options.reset) await this.resetTables(parent, guard);
      await this.run(batch, parent, guard, isCurrent);
    } catch (error) {
      if (!(error instanceof RunEnded)) throw error;
      log.info({ upserts, deletes }, "sync run ended mid-apply — rest of the frame not written");
      return { upserts, deletes, stopped: true };
    }
    return { upserts, deletes, stopped: false };
  }

  private sort(entity: SyncEntity, change: SyncChange, batch: Batch): void {
    const entityId = text(change.entity_id);

    if (change.change_type === "delete" && !entityId && typeof change.selector === "string") {
      const match = matchSelector(entity, change.selector);
      if (!match) {
        log.warn({ entity: entity.name, selector: change.selector }, "unhandled bulk-delete selector");
        return;
      }
      entry(batch.wipes, entity.name, () => []).push({ scopeIndex: match.scopeIndex, id: match.id });
      batch.forget.push({ entity: entity.name, scopeToken: match.scopeToken });
      return;
    }

    if (change.change_type === "upsert" && typeof change.payload === "object" && change.payload !== null) {
      const payload = change.payload as Record<string, unknown>;
      const upsert: SyncUpsert = { entityId, payload };
      const rowId = entityId ?? text(payload.id);
      const upsertsOf = entry(batch.upserts, entity.name, () => new Map<string, SyncUpsert>());
      if (rowId) {
        upsertsOf.delete(rowId); // the last upsert of a row counts, in its own position
        upsertsOf.set(rowId, upsert);
      } else {
        upsertsOf.set(`\u0001${upsertsOf.size}`, upsert);
      }
      if (entityId && typeof change.hash === "string") {
        const scopeToken = entity.scopeToken(upsert, this.context());
        if (scopeToken) batch.hashes.set(key(entity.name, entityId), { entity: entity.name, scopeToken, serverId: entityId, hash: change.hash });
      }
      return;
    }

    if (change.change_type === "delete" && entityId) {
      if (entity.deleteMany) entry(batch.deletes, entity.name, () => new Set()).add(entityId);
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

  private async resetTables(parent: TimingSpan | null, guard: () => void): Promise<void> {
    guard();
    log.info("reset frame — clearing synced tables before rebuild");
    const clears = new Set<() => Promise<unknown>>();
    for (const entity of this.entities) if (entity.clear) clears.add(entity.clear);
    await spanned("sync.reset_tables", {}, parent, () => Promise.all([...[...clears].map((clear) => clear()), clearAllHashes()]));
  }

  private async run(batch: Batch, parent: TimingSpan | null, guard: () => void, isCurrent: () => boolean): Promise<void> {
    for (const entity of this.entities) {
      const wipes = batch.wipes.get(entity.name);
      if (!wipes) continue;
      for (let scopeIndex = 0; scopeIndex < entity.scopes.length; scopeIndex++) {
        for (const wipe of wipes.filter((w) => w.scopeIndex === scopeIndex)) {
          guard();
          await spanned("sync.apply", attributes(entity, "wipe", 1), parent, () => entity.scopes[scopeIndex]!.wipe(wipe.id));
        }
      }
    }
    for (const entity of this.entities) {
      const upserts = [...(batch.upserts.get(entity.name)?.values() ?? [])];
      if (upserts.length === 0) continue;
      guard();
      await spanned("sync.apply", attributes(entity, "upsert", upserts.length), parent, () => entity.store(upserts, isCurrent));
    }
    for (const entity of this.entities) {
      const ids = [...(batch.deletes.get(entity.name) ?? [])];
      if (ids.length === 0 || !entity.deleteMany) continue;
      guard();
      await spanned("sync.apply", attributes(entity, "delete", ids.length), parent, () => entity.deleteMany!(ids));
    }
    // A store call that stopped part-way leaves the rest of its rows unwritten.
    guard();

    const hashes = [...batch.hashes.values()];
    const hashDeletes = [...batch.hashDeletes].filter(([, ids]) => ids.size > 0);
    if (hashes.length === 0 && hashDeletes.length === 0 && batch.forget.length === 0) return;
    const rows = hashes.length + hashDeletes.reduce((n, [, ids]) => n + ids.size, 0);
    await spanned("sync.hash_store", { "sync.rows": rows }, parent, async () => {
      for (const { entity, scopeToken } of batch.forget) {
        guard();
        await deleteHashesByScope(entity, scopeToken);
      }
      guard();
      await recordHashes(hashes);
      for (const [entity, ids] of hashDeletes) {
        guard();
        await deleteHashesByServerIds(entity, [...ids]);
      }
    });
  }
}

function attributes(entity: SyncEntity, op: string, rows: number) {
  return { "sync.entity": entity.name, "sync.op": op, "sync.rows": rows };
}

async function spanned<T>(name: string, attrs: Record<string, unknown>, parent: TimingSpan | null, run: () => Promise<T>): Promise<T> {
  const span = startTiming(name, { attributes: attrs, parent });
  try {
    const result = await run();
    span.end();
    // Each store call is one database write on the main thread; between them
    // the page gets a turn, so a large frame blocks it for one table at a time.
    await yieldToPage();
    return result;
  } catch (error) {
    if (error instanceof RunEnded) span.fail("aborted", "sync run ended");
    else span.fail("error", error instanceof Error ? error.message : String(error));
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
