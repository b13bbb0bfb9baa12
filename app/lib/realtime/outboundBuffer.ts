// The messages sent in this session that the service has not yet
// acknowledged, kept so that a resumed session can write them again.

export const OUTBOUND_BUFFER_CAP = 200;

export interface OutboundEntry {
  seq: number;
  raw: string;
}

export class OutboundBuffer {
  private entries: OutboundEntry[] = [];
  // Highest seq pushed out unacknowledged by the cap; 0 when none.
  private droppedThrough = 0;

  constructor(private readonly cap: number = OUTBOUND_BUFFER_CAP) {}

  // Returns the entry that had to make room, if any.
  push(entry: OutboundEntry): OutboundEntry | undefined {
    this.entries.push(entry);
    if (this.entries.length <= this.cap) return undefined;
    const dropped = this.entries.shift()!;
    this.droppedThrough = dropped.seq;
    return dropped;
  }

  // Drops what the service holds (seq up to `lastInbound`); returns how many.
  evictThrough(lastInbound: number): number {
    const before = this.entries.length;
    this.entries = this.entries.filter((entry) => entry.seq > lastInbound);
    return before - this.entries.length;
  }

  // The seq range that was dropped for room yet never reached the service.
  lostAfter(lastInbound: number): { from: number; through: number } | null {
    return this.droppedThrough > lastInbound ? { from: lastInbound + 1, through: this.droppedThrough } : null;
  }

  get pending(): readonly OutboundEntry[] {
    return this.entries;
  }

  clear(): void {
    this.entries = [];
    this.droppedThrough = 0;
  }
}
