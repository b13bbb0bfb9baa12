// The search palette's conditions over the local contacts.
import { Q } from "@nozbe/watermelondb";
import { contains } from "../../lib/db";

/** Not deleted, and any of the name, company, e-mail or number containing the query, sorted by name. */
export function contactSearchConditions(query: string): Q.Clause[] {
  const q = query.trim();
  const notDeleted = Q.where("is_deleted", Q.notEq(true));
  const sort = [Q.sortBy("first_name", Q.asc), Q.sortBy("last_name", Q.asc)];
  if (q === "") return [notDeleted, ...sort];
  const any: Q.Where[] = ["first_name", "last_name", "company", "email", "phone_e164"].map((column) => Q.where(column, contains(q)));
  const words = q.split(/\s+/).filter(Boolean);
  if (words.length >= 2) {
    any.push(Q.and(Q.where("first_name", contains(words[0]!)), Q.where("last_name", contains(words.slice(1).join(" ")))));
  }
  return [notDeleted, Q.or(...any), ...sort];
}
