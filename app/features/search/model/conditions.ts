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
}

export function callSearchConditions({ query, numberIds, ruleConditions, contactNumbers, canPlayRecordings }: CallSearch): Q.Clause[] {
  const clauses: Q.Clause[] = [...numbersScope("phone_number_id", numberIds), ...ruleConditions];
  if (query) {
    const any: Q.Where[] = [Q.where("phone_e164", contains(query)), Q.where("formatted_number", contains(query))];
    if (canPlayRecordings) any.push(Q.where("summary", contains(query)), Q.where("transcript_text", contains(query)));
    if (contactNumbers.length > 0) any.push(Q.where("phone_e164", Q.oneOf([...contactNumbers])));
    clauses.push(Q.or(...any));
  }
  return [...clauses, ...newestFirst];
}

export interface MessageSearch {
  query: string;
  numberIds: readonly string[] | null;
  ruleConditions: readonly Q.Where[];
  contactNumbers: readonly string[];
}

export function messageSearchConditions({ query, numberIds, ruleConditions, contactNumbers }: MessageSearch): Q.Clause[] {
  const clauses: Q.Clause[] = [...numbersScope("phone_number_id", numberIds), ...ruleConditions];
  if (query) {
    const any: Q.Where[] = [Q.where("body", contains(query)), Q.where("from_e164", contains(query)), Q.where("to_e164", contains(query))];
    if (contactNumbers.length > 0) any.push(Q.where("from_e164", Q.oneOf([...contactNumbers])), Q.where("to_e164", Q.oneOf([...contactNumbers])));
    clauses.push(Q.or(...any));
  }
  return [...clauses, ...newestFirst];
}

/** Teammates other than the user, with a query those whose name or e-mail holds it, by name. */
export function teammateSearchConditions(query: string, userId: string | null): Q.Clause[] {
  const clauses: Q.Clause[] = userId ? [Q.where("user_id", Q.notEq(userId))] : [];
  if (query) clauses.push(Q.or(Q.where("name", contains(query)), Q.where("email", contains(query))));
  return [...clauses, Q.sortBy("name", Q.asc)];
}
