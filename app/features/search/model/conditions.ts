// The palette's conditions over the local database. Every "containing" match
// goes through the contains helper, so what the user types is taken
// literally ("+44", "(555", "a.b").
import { Q } from "@nozbe/watermelondb";
import { contains } from "../../../lib/db";

const newestFirst = [Q.sortBy("created_at", Q.desc), Q.sortBy("server_id", Q.desc)];

const numbersScope = (column: string, numberIds: readonly string[] | null): Q.Where[] =>
  numberIds === null ? [] : [Q.where(column, Q.oneOf([...numberIds]))];

/** Saved contacts whose name holds the query: the numbers calls and texts are matched against. */
export const CONTACT_NUMBER_LIMIT = 50;

export function contactNumberConditions(query: string): Q.Clause[] {
  const any: Q.Where[] = [Q.where("first_name", contains(query)), Q.where("last_name", contains(query))];
  const words = query.split(/\s+/).filter(Boolean);
  if (words.length >= 2) any.push(Q.and(Q.where("first_name", contains(words[0]!)), Q.where("last_name", contains(words.slice(1).join(" ")))));
  return [Q.where("is_deleted", Q.notEq(true)), Q.or(...any), Q.take(CONTACT_NUMBER_LIMIT)];
}

export interface CallSearch {
  query: string;
  /** Phone-number ids searched; null for every number. */
  numberIds: readonly string[] | null;
  /** The conditions of the palette's call rules. */
  ruleConditions: readonly Q.Where[];
  /** Numbers of saved contacts whose name holds the query. */
  contactNumbers: readonly string[];
  canPlayRecordings: boolean;
  /** At most this many rows, newest first; all of them without it. */
  take?: number;
}

type Raw = Record<string, unknown>;

const newestRawFirst = (a: Raw, b: Raw) => {
  const at = Number(b.created_at) - Number(a.created_at);
  if (at !== 0) return at;
  const x = String(a.server_id ?? ""), y = String(b.server_id ?? "");
  return x < y ? 1 : x > y ? -1 : 0;
};

/**
 * The rows whose columns hold the text (case-insensitive, taken literally) or
 * whose number is one of `numbers`, newest first. One pass over the rows the
 * other conditions left: the database reads each "or" branch with a pass of
 * its own over the whole table, and the search has up to six of them.
 */
function textSearch(text: string, columns: readonly string[], numberColumns: readonly string[], numbers: readonly string[], take: number | undefined): Q.Clause {
  // The text as a literal, case-insensitive pattern: no copy of each value to lower-case.
  const needle = new RegExp(text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "i");
  const wanted = new Set(numbers);
  const matches = (raw: Raw) =>
    columns.some((c) => typeof raw[c] === "string" && needle.test(raw[c] as string)) ||
    (wanted.size > 0 && numberColumns.some((c) => wanted.has(raw[c] as string)));
  return Q.unsafeLokiTransform((raws: Raw[]) => {
    const found = raws.filter(matches).sort(newestRawFirst);
    return take === undefined ? found : found.slice(0, take);
  });
}

const newestTake = (take: number | undefined): Q.Clause[] => (take === undefined ? newestFirst : [...newestFirst, Q.take(take)]);

export function callSearchConditions({ query, numberIds, ruleConditions, contactNumbers, canPlayRecordings, take }: CallSearch): Q.Clause[] {
  const clauses: Q.Clause[] = [...numbersScope("phone_number_id", numberIds), ...ruleConditions];
  if (!query) return [...clauses, ...newestTake(take)];
  const columns = canPlayRecordings ? ["phone_e164", "formatted_number", "summary", "transcript_text"] : ["phone_e164", "formatted_number"];
  return [...clauses, textSearch(query, columns, ["phone_e164"], contactNumbers, take)];
}

export interface MessageSearch {
  query: string;
  numberIds: readonly string[] | null;
  ruleConditions: readonly Q.Where[];
  contactNumbers: readonly string[];
  /** At most this many rows, newest first; all of them without it. */
  take?: number;
}

export function messageSearchConditions({ query, numberIds, ruleConditions, contactNumbers, take }: MessageSearch): Q.Clause[] {
  const clauses: Q.Clause[] = [...numbersScope("phone_number_id", numberIds), ...ruleConditions];
  if (!query) return [...clauses, ...newestTake(take)];
  return [...clauses, textSearch(query, ["body", "from_e164", "to_e164"], ["from_e164", "to_e164"], contactNumbers, take)];
}

/** Teammates other than the user, with a query those whose name or e-mail holds it, by name. */
export function teammateSearchConditions(query: string, userId: string | null): Q.Clause[] {
  const clauses: Q.Clause[] = userId ? [Q.where("user_id", Q.notEq(userId))] : [];
  if (query) clauses.push(Q.or(Q.where("name", contains(query)), Q.where("email", contains(query))));
  return [...clauses, Q.sortBy("name", Q.asc)];
}
