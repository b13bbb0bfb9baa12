import { useSyncExternalStore } from "react";
import type { Model } from "@nozbe/watermelondb";
import type { Subscription } from "rxjs";
import { database } from "../database";
import { onDatabaseReset } from "./generation";

export interface TableSnapshot<M> {
  records: M[];
  loaded: boolean;
}

export interface TableStore<M> {
  subscribe(listener: () => void): () => void;
  getSnapshot(): TableSnapshot<M>;
}

/**
 * A shared live read of a whole table, started by its first subscriber. After
 * a wipe it starts over from no rows, so screens let go of removed rows.
 */
export function createTableStore<M extends Model>(table: string, columns: readonly string[]): TableStore<M> {
  const initial: TableSnapshot<M> = { records: [], loaded: false };
  let snapshot = initial;
  let subscription: Subscription | null = null;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  const start = () => {
    subscription = database
      .get<M>(table)
      .query()
      .observeWithColumns([...columns])
      .subscribe((records) => {
        snapshot = { records, loaded: true };
        notify();
      });
  };

  onDatabaseReset(() => {
    subscription?.unsubscribe();
    subscription = null;
    snapshot = initial;
    if (listeners.size > 0) start();
    notify();
  });

  return {
    subscribe(listener) {
      listeners.add(listener);
      if (!subscription) start();
      return () => {
        listeners.delete(listener);
      };
    },
    getSnapshot: () => snapshot,
  };
}

export function useTableStore<M>(store: TableStore<M>): TableSnapshot<M> {
  return useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
}
