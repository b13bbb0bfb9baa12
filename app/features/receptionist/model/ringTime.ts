// How long a number rings before "When no one answers" takes over.

export const DEFAULT_RING_SECONDS = 20;

/** Seconds the number rings: the longest target when all ring at once, else their sum; null without targets. */
export function ringSeconds(targets: readonly { ring_timeout_seconds: number | null }[], strategy: string): number | null {
  if (targets.length === 0) return null;
  const each = targets.map((t) => t.ring_timeout_seconds ?? DEFAULT_RING_SECONDS);
  return strategy === "simultaneous" ? Math.max(...each) : each.reduce((a, b) => a + b, 0);
}

export function ringCaption(seconds: number | null): string {
  return seconds === null ? "No one picked up" : `Rang ${seconds}s · no one picked up`;
}
