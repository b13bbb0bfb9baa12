// Rows of the feed count as seen once at least 75 % of them has stayed in
// view for 1200 ms while someone looks at the page. Seen rows are reported
// together 300 ms after the last one, and at once when the feed closes.

export const SEEN_RATIO = 0.75;
export const SEEN_DWELL_MS = 1200;
export const SEEN_BATCH_MS = 300;

export interface SeenTrackerOptions {
  onSeen(ids: string[]): void;
  /** Whether the page is visible and focused right now. */
  attention(): boolean;
  dwellMs?: number;
  batchMs?: number;
}

export class SeenTracker {
  private readonly inView = new Set<string>();
  private readonly dwell = new Map<string, ReturnType<typeof setTimeout>>();
  private readonly done = new Set<string>();
  private pending: string[] = [];
  private batch: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly options: SeenTrackerOptions) {}

  /** How much of an unread row is in view now; leaving view before the dwell restarts the wait. */
  update(id: string, ratio: number): void {
    if (this.done.has(id)) return;
    if (ratio >= SEEN_RATIO) {
      this.inView.add(id);
      this.startDwell(id);
    } else {
      this.inView.delete(id);
      this.stopDwell(id);
    }
  }

  /** A row that is no longer unread (or gone) stops counting. */
  forget(id: string): void {
    this.inView.delete(id);
    this.stopDwell(id);
  }

  /** Looking away stops every wait; looking back starts them again for the rows in view. */
  attentionChanged(): void {
    if (this.options.attention()) for (const id of this.inView) this.startDwell(id);
    else for (const id of [...this.dwell.keys()]) this.stopDwell(id);
  }

  /** The feed closes: what was seen is reported now, nothing more is counted. */
  close(): void {
    for (const id of [...this.dwell.keys()]) this.stopDwell(id);
    this.inView.clear();
    this.flush();
  }

  private startDwell(id: string): void {
    if (this.dwell.has(id) || !this.options.attention()) return;
    this.dwell.set(
      id,
      setTimeout(() => {
        this.dwell.delete(id);
        this.inView.delete(id);
        this.done.add(id);
        this.pending.push(id);
        if (this.batch) clearTimeout(this.batch);
        this.batch = setTimeout(() => this.flush(), this.options.batchMs ?? SEEN_BATCH_MS);
      }, this.options.dwellMs ?? SEEN_DWELL_MS),
    );
  }

  private stopDwell(id: string): void {
    const timer = this.dwell.get(id);
    if (timer) clearTimeout(timer);
    this.dwell.delete(id);
  }

  private flush(): void {
    if (this.batch) clearTimeout(this.batch);
    this.batch = null;
    if (this.pending.length === 0) return;
    const ids = this.pending;
    this.pending = [];
    this.options.onSeen(ids);
  }
}
