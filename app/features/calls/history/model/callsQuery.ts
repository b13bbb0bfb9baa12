// What the calls page reads: the scope, the quick filter and the rules, as
// one query with its paged-query key.
import { Q } from "@nozbe/watermelondb";
import { filterToConditions, statusConditions, type CallFilter, type FilterConfiguration } from "../../../../lib/calls";

export type CallsScope = { by: "number"; phoneNumberId: string | null } | { by: "kind"; kind: string };
export type QuickFilter = "all" | "missed" | "voicemail" | "ai";

export interface CallsQuery {
  scope: CallsScope;
  quick: QuickFilter;
  rules: CallFilter;
}

export const CALLS_PAGE_SIZE = 200;

export function callsQueryKey(query: CallsQuery): string {
  return `call_history:${JSON.stringify(query)}`;
}

/** The conditions and order of the query at `now`. */
export function callsQueryClauses(query: CallsQuery, now: Date, configuration?: FilterConfiguration): Q.Clause[] {
  const scope = query.scope.by === "kind" ? [Q.where("kind", query.scope.kind)] : query.scope.phoneNumberId ? [Q.where("phone_number_id", query.scope.phoneNumberId)] : [];
  const quick = query.quick === "all" ? [] : statusConditions(query.quick);
  return [...scope, ...quick, ...filterToConditions(query.rules, now, { configuration }), Q.sortBy("created_at", Q.desc), Q.sortBy("server_id", Q.desc)];
}

export interface ModeInput {
  mode: "quick" | "rules";
  quick: QuickFilter;
  rulesActive: boolean;
}

/** The rules drive the list only in rules mode while there are rules; the quick filter then counts as "all". */
export function effectiveFilter({ mode, quick, rulesActive }: ModeInput): { rulesDrive: boolean; quick: QuickFilter; filtered: boolean } {
  const rulesDrive = mode === "rules" && rulesActive;
  const effectiveQuick = rulesDrive ? "all" : quick;
  return { rulesDrive, quick: effectiveQuick, filtered: rulesDrive || effectiveQuick !== "all" };
}
