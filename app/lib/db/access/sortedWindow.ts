// A window of a sorted query read by id. A paged list asks for a longer
// window at every page; running the sorted query for each page means scanning
// and sorting the whole table again. Instead the query's ids, in order, are
// read once per query and change of its table, and each window loads its
// records by id (the store's unique index; records already in memory cost
// nothing).
import { Q, type Collection, type Model } from "@nozbe/watermelondb";
import { Observable } from "rxjs";
import { onDatabaseReset } from "./generation";

interface Order {
  version: number;
  ids: Promise<readonly string[]>;
}

const MAX_ORDERS = 8;

// Per table: how many changes it has seen. Counted from the first window read of the table on.
const versions = new WeakMap<Collection<Model>, { version: number }>();
// The last orders read, by table and key; above 8 the oldest goes.
const orders = new Map<string, Order>();

function versionOf(collection: Collection<Model>): { version: number } {
  let entry = versions.get(collection);
  if (!entry) {
    const counter = { version: 0 };
    entry = counter;
    versions.set(collection, counter);
    collection.changes.subscribe(() => {
      counter.version += 1;
    });
  }
  return entry;
}

/** The query's ids in order, read again only after its table changed. */
function orderFor(collection: Collection<Model>, key: string, clauses: Q.Clause[]): Promise<readonly string[]> {
  const { version } = versionOf(collection);
  const cacheKey = `${collection.table}\u0000${key}`;
  const known = orders.get(cacheKey);
  if (known && known.version === version) return known.ids;
  const ids = collection.query(...clauses).fetchIds();
  orders.delete(cacheKey);
  orders.set(cacheKey, { version, ids });
  while (orders.size > MAX_ORDERS) orders.delete(orders.keys().next().value as string);
  // A failed read is not kept: the next window reads again.
  ids.catch(() => {
    if (orders.get(cacheKey)?.ids === ids) orders.delete(cacheKey);
  });
  return ids;
}

async function recordsByIds<M extends Model>(collection: Collection<M>, ids: readonly string[]): Promise<M[]> {
  // A record removed since the ids were read is left out; the change that removed it reads the window again.
  const found: (M | null)[] = await Promise.all(ids.map((id) => collection.find(id).then((record) => record as M, () => null)));
  return found.filter((record): record is M => record !== null);
}

/**
 * The first `limit` records of the query (`clauses` with their sort, no take),
 * live: it emits again when the table changes in a way that touches the
 * window (a record of it changed, or the ids in it are others). `key` names
 * the query: the same key must mean the same clauses.
 */
export function observeSortedWindow<M extends Model>(collection: Collection<M>, key: string, clauses: Q.Clause[], limit: number): Observable<M[]> {
  const table = collection as unknown as Collection<Model>;
  return new Observable<M[]>((subscriber) => {
    // The table's change counter subscribes before this window does, so it has moved when the window reads again.
    versionOf(table);
    let closed = false;
    let reading = 0;
    let shown: readonly string[] | null = null;
    // The records changed since the window was last shown.
    const touched = new Set<string>();

    const read = () => {
      const attempt = ++reading;
      orderFor(table, key, clauses)
        .then((ids) => recordsByIds(collection, ids.slice(0, limit)))
        .then(
          (records) => {
            if (closed || attempt !== reading) return;
            const ids = records.map((r) => r.id);
            // The same records, none of them changed: nothing to show again.
            const unchanged = shown !== null && sameIds(shown, ids) && !ids.some((id) => touched.has(id));
            touched.clear();
            if (unchanged) return;
            shown = ids;
            subscriber.next(records);
          },
          (error: unknown) => {
            if (!closed && attempt === reading) subscriber.error(error);
          },
        );
    };

    const changes = collection.changes.subscribe((changeSet) => {
      for (const { record } of changeSet) touched.add(record.id);
      read();
    });
    read();
    return () => {
      closed = true;
      changes.unsubscribe();
    };
  });
}

function sameIds(a: readonly string[], b: readonly string[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

onDatabaseReset(() => orders.clear());
