// Reconcile: at most every five minutes the page sends one summary per hash
// bucket; the service names the buckets that differ, the page sends their
// per-row hashes and the service answers with repair changes.
import { logger, startTiming, type TimingSpan } from "../log";
import type { ClientMessage } from "../realtime";
import type { ChangeApplier } from "./applyChanges";
import { changeList } from "./changes";
import { bucketDetail, bucketSummaries } from "./hashStore";

export const RECONCILE_INTERVAL_MS = 300_000;
const RECONCILE_DEADLINE_MS = 120_000;

const log = logger.child({ module: "reconcile" });

export interface ReconcileDeps {
  now: () => number;
  send: (message: ClientMessage) => boolean;
  applier: ChangeApplier;
}

export class Reconciler {
  /** When the last summary was sent; null before the first. */
  lastReconcileAt: number | null = null;
  private span: TimingSpan | null = null;
  private startedAt = 0;

  constructor(private readonly deps: ReconcileDeps) {}

  /** Runs after every done frame. */
  async check(): Promise<void> {
    const now = this.deps.now();
    if (this.lastReconcileAt !== null && now - this.lastReconcileAt < RECONCILE_INTERVAL_MS) {
      log.debug("reconcile: skipped (throttled)");
      return;
    }
    const buckets = await bucketSummaries();
    if (buckets.length === 0) {
      log.info("reconcile: nothing stored to summarize — skipping");
      return;
    }
    this.lastReconcileAt = now;
    const rows = buckets.reduce((n, b) => n + b.count, 0);
    log.info({ buckets: buckets.length, rows }, "reconcile: sending Level-0 summaries");
    this.span?.fail("aborted", "superseded by a newer pass");
    this.startedAt = now;
    this.span = startTiming("sync.reconcile", {
      attributes: { "sync.buckets": buckets.length, "sync.rows": rows },
      deadlineMs: RECONCILE_DEADLINE_MS,
    });
    if (!this.deps.send({ type: "history_sync_reconcile_summary", buckets })) this.failSpan("summary not sent");
  }

  async digest(message: { drifted?: unknown }): Promise<void> {
    const drifted = Array.isArray(message.drifted)
      ? message.drifted.filter(
          (d): d is { entity: string; scope_token: string } =>
            typeof d?.entity === "string" && typeof d?.scope_token === "string",
        )
      : [];
    if (drifted.length === 0) {
      log.info({ elapsedMs: this.elapsed() }, "reconcile: no drift — client in sync");
      this.span?.end({ "sync.drifted": 0 });
      this.span = null;
      return;
    }
    const buckets = [];
    for (const { entity, scope_token } of drifted) buckets.push({ entity, scope_token, rows: await bucketDetail(entity, scope_token) });
    this.span?.set({ "sync.drifted": drifted.length });
    log.info(
      {
        buckets: buckets.length,
        rows: buckets.reduce((n, b) => n + b.rows.length, 0),
        drifted: drifted.map((d) => `${d.entity}:${d.scope_token}`),
      },
      "reconcile: drift detected — sending detail",
    );
    if (!this.deps.send({ type: "history_sync_reconcile", buckets })) this.failSpan("detail not sent");
  }

  /** Applies repair changes; `isCurrent` ends the apply when the sync run is over. */
  async result(message: { changes?: unknown; done?: unknown }, isCurrent?: () => boolean): Promise<void> {
    const changes = changeList(message.changes);
    const upserts = changes.filter((c) => c.change_type === "upsert").length;
    const deletes = changes.length - upserts;
    const { stopped } = await this.deps.applier.apply(changes, isCurrent ? { isCurrent } : {});
    if (stopped) return;
    if (message.done === true) {
      log.info({ upserts, deletes, elapsedMs: this.elapsed() }, "reconcile: converged");
      this.span?.end({ "sync.upserts": upserts, "sync.deletes": deletes });
      this.span = null;
    } else {
      log.info({ upserts, deletes }, "reconcile: applied repair frame");
    }
  }

  abandon(reason: string): void {
    this.span?.fail("aborted", reason);
    this.span = null;
  }

  private failSpan(reason: string): void {
    this.span?.fail("error", reason);
    this.span = null;
  }

  private elapsed(): number {
    return this.deps.now() - this.startedAt;
  }
}
