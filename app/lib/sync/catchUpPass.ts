// One catch-up pass: the frames from a poll (or live frames) up to the final
// one, timed as a span with the frame count and the changes per entity.
import { logger, startTiming, type TimingSpan } from "../log";
import { changeList, type SyncFrame } from "./changes";

export type PassTrigger = "initial" | "resume" | "live";

const DEADLINES: Record<PassTrigger, number> = { initial: 600_000, resume: 120_000, live: 30_000 };

const log = logger.child({ module: "history-sync" });

export class CatchUpPass {
  readonly span: TimingSpan;
  private serverWait: TimingSpan | null;
  private readonly startedAt: number;
  frames = 0;
  changes = 0;
  readonly perEntity = new Map<string, number>();

  constructor(
    readonly trigger: PassTrigger,
    /** The first-sync trace the pass runs under, if any. */
    readonly firstSync: TimingSpan | null,
    private readonly now: () => number,
  ) {
    const deadlineMs = DEADLINES[trigger];
    this.span = startTiming("sync.catch_up", { attributes: { "sync.trigger": trigger }, parent: firstSync, deadlineMs });
    this.serverWait = trigger === "live" ? null : startTiming("sync.server_wait", { parent: this.span, deadlineMs });
    this.startedAt = now();
  }

  get tracesFrames(): boolean {
    return this.trigger !== "live";
  }

  countFrame(frame: SyncFrame): void {
    this.serverWait?.end();
    this.serverWait = null;
    this.frames += 1;
    for (const change of changeList(frame.changes)) {
      const entity = typeof change.entity === "string" ? change.entity : "unknown";
      this.changes += 1;
      this.perEntity.set(entity, (this.perEntity.get(entity) ?? 0) + 1);
    }
  }

  complete(): void {
    const entities = [...this.perEntity].sort((a, b) => b[1] - a[1]);
    this.span.end({ "sync.frames": this.frames, "sync.changes": this.changes, "sync.entities": entities.length });
    if (this.trigger === "live") return;
    log.info(
      {
        trigger: this.trigger,
        totalMs: this.now() - this.startedAt,
        changes: this.changes,
        frames: this.frames,
        entities: Object.fromEntries(entities),
      },
      this.trigger === "initial" ? "first history sync complete" : "catch-up complete",
    );
  }

  abandon(reason: string, outcome = "aborted"): void {
    this.serverWait?.fail(outcome, reason);
    this.span.fail(outcome, reason);
  }
}
