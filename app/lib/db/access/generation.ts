import { useSyncExternalStore } from "react";

// Bumped after the database is wiped: every live read subscribes again, so no
// screen keeps showing rows that no longer exist.
let generation = 0;
const listeners = new Set<() => void>();

export function getDatabaseGeneration(): number {
  return generation;
}

export function bumpDatabaseGeneration(): void {
  generation += 1;
  for (const listener of [...listeners]) listener();
}

export function onDatabaseReset(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useDatabaseGeneration(): number {
  return useSyncExternalStore(onDatabaseReset, getDatabaseGeneration, getDatabaseGeneration);
}
