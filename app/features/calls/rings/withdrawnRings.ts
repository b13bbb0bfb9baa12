// Ids of rings that were withdrawn, newest last; only the last 50 are kept.
export const WITHDRAWN_RING_MEMORY = 50;

export class WithdrawnRings {
  private readonly ids = new Set<string>();

  add(ringId: string): void {
    this.ids.delete(ringId);
    this.ids.add(ringId);
    while (this.ids.size > WITHDRAWN_RING_MEMORY) {
      const oldest = this.ids.values().next().value as string;
      this.ids.delete(oldest);
    }
  }

  has(ringId: string): boolean {
    return this.ids.has(ringId);
  }
}
