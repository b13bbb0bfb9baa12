import { onDatabaseReset } from "./generation";

const MAX_KEYS = 8;

// The last rows of each paged query, so a screen opened again starts from them.
const cache = new Map<string, readonly unknown[]>();

export function readPagedCache(key: string): readonly unknown[] | undefined {
  return cache.get(key);
}

/** Stores rows as the newest key; above 8 keys the oldest goes. */
export function writePagedCache(key: string, rows: readonly unknown[]): void {
  cache.delete(key);
  cache.set(key, rows);
  while (cache.size > MAX_KEYS) {
    const oldest = cache.keys().next().value as string;
    cache.delete(oldest);
  }
}

export function pagedCacheKeys(): string[] {
  return [...cache.keys()];
}

onDatabaseReset(() => cache.clear());
