// Which kinds of results a search runs, with how many rows each reads.

export const PILLS = ["all", "contact", "teammate", "call", "message"] as const;
export type Pill = (typeof PILLS)[number];
export type ResultKind = Exclude<Pill, "all">;
export const KINDS: readonly ResultKind[] = ["contact", "teammate", "call", "message"];

export const PILL_LABELS: Record<Pill, string> = { all: "All", contact: "Contacts", teammate: "Teammates", call: "Calls", message: "Messages" };
export const KIND_HEADINGS: Record<ResultKind, string> = { contact: "Contacts", teammate: "Teammates", call: "Calls", message: "Messages" };

/** Rows read per kind in "All"; a single-kind pill reads pages of SINGLE_PAGE. */
export const ALL_PAGE_SIZES: Record<ResultKind, number> = { contact: 8, teammate: 3, call: 5, message: 5 };
export const SINGLE_PAGE = 20;
/** With nothing typed, "All" shows the latest calls and texts together, this many at most. */
export const RECENT_LIMIT = 8;

export interface KindRun {
  pageSize: number;
  query: string;
}

export type SearchPlan = Partial<Record<ResultKind, KindRun>>;

/** The query as searched: the typed text trimmed and lower-cased. */
export const searchQuery = (typed: string) => typed.trim().toLowerCase();

/**
 * The kinds a search runs. `typed` is the text as it stands (whether anything
 * is typed at all); `query` is the debounced query the kinds search for.
 */
export function searchPlan(pill: Pill, typed: string, query: string): SearchPlan {
  if (pill !== "all") return { [pill]: { pageSize: SINGLE_PAGE, query } };
  if (typed.trim() === "") return { call: { pageSize: ALL_PAGE_SIZES.call, query: "" }, message: { pageSize: ALL_PAGE_SIZES.message, query: "" } };
  const plan: SearchPlan = {};
  for (const kind of KINDS) plan[kind] = { pageSize: ALL_PAGE_SIZES[kind], query };
  return plan;
}
