import type { Model, Query } from "@nozbe/watermelondb";
import type { Observable } from "rxjs";

/** Observes a query with every column of its table, so any change re-emits. */
export function observeAllColumns<M extends Model>(query: Query<M>): Observable<M[]> {
  return query.observeWithColumns(Object.keys(query.collection.schema.columns));
}
