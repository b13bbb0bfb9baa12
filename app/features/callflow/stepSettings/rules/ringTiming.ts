// Ring targets' timing. In sequential order a row's "Joins after" is stored
// one row up: the delay before row i+1 joins lives in row i's
// `ring_timeout_seconds`, and the last row holds null. In the other orders
// every row keeps its own ring time.
import type { RingTarget } from "../../../../lib/numbers";

/** A "Joins after" left at its default. */
export const DEFAULT_JOIN_SECONDS = 5;

/** Row i's "Joins after" (i ≥ 1): what row i−1 stores. */
export const joinsAfter = (targets: readonly RingTarget[], index: number): number | null => (index > 0 ? (targets[index - 1]?.ring_timeout_seconds ?? null) : null);

/** Sets row i's "Joins after" by writing it into row i−1. */
export function setJoinsAfter(targets: readonly RingTarget[], index: number, seconds: number | null): RingTarget[] {
  if (index < 1 || index >= targets.length) return [...targets];
  return targets.map((t, i) => (i === index - 1 ? { ...t, ring_timeout_seconds: seconds } : t));
}

/**
 * Moves a row in sequential order; each row keeps its own "Joins after".
 * The row that was first has none, so it joins after the default wherever
 * it lands; the last row ends with null.
 */
export function reorderSequential(targets: readonly RingTarget[], from: number, to: number): RingTarget[] {
  const rows = targets.map((t, i) => ({ target: t, own: joinsAfter(targets, i) }));
  const [moved] = rows.splice(from, 1);
  if (!moved) return [...targets];
  rows.splice(to, 0, moved);
  return rows.map((r, i) => ({ ...r.target, ring_timeout_seconds: i + 1 < rows.length ? rows[i + 1]!.own : null }));
}

/** Moves a row with its own ring time (simultaneous and random orders). */
export function reorder<T>(list: readonly T[], from: number, to: number): T[] {
  const next = [...list];
  const [item] = next.splice(from, 1);
  if (item === undefined) return next;
  next.splice(to, 0, item);
  return next;
}

/** When each row starts ringing, in seconds from the step's start. */
export function startTimes(targets: readonly RingTarget[]): number[] {
  let at = 0;
  return targets.map((_, i) => {
    if (i > 0) at += joinsAfter(targets, i) ?? DEFAULT_JOIN_SECONDS;
    return at;
  });
}

/** The red line under a sequential list whose later rows would start after ringing stops, or null. */
export function lateJoinWarning(targets: readonly RingTarget[], titles: readonly string[], totalSeconds: number): string | null {
  const starts = startTimes(targets);
  const late = starts.flatMap((s, i) => (i > 0 && s >= totalSeconds ? [titles[i] ?? ""] : []));
  return late.length > 0 ? `Ringing stops at ${totalSeconds}s, before ${late.join(", ")} would join.` : null;
}
