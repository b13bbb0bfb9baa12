// The palette's results: one list of rows with their headings, built from what each kind found.
import type { CallRow } from "../../../lib/calls";
import { KIND_HEADINGS, KINDS, PILL_LABELS, RECENT_LIMIT, type Pill, type ResultKind } from "./plan";

export interface ContactResult {
  kind: "contact";
  id: string;
  name: string;
  company: string | null;
  phoneE164: string;
}

export interface TeammateResult {
  kind: "teammate";
  userId: string;
  name: string;
  email: string;
}

export interface CallResult {
  kind: "call";
  /** The call's server id. */
  id: string;
  row: CallRow;
  snippet: string | null;
  phoneNumberId: string | null;
}

export interface MessageResult {
  kind: "message";
  id: string;
  name: string;
  counterpartyE164: string;
  body: string;
  outgoing: boolean;
  createdAt: number;
  isSaved: boolean;
  phoneNumberId: string;
}

export type SearchResult = ContactResult | TeammateResult | CallResult | MessageResult;

export const resultKey = (result: SearchResult): string => `${result.kind}:${result.kind === "teammate" ? result.userId : result.id}`;

export interface KindFound<T extends SearchResult = SearchResult> {
  rows: readonly T[];
  hasMore: boolean;
}

export type Found = Partial<{ [K in ResultKind]: KindFound<Extract<SearchResult, { kind: K }>> }>;

export type ListItem = { type: "heading"; text: string } | { type: "row"; result: SearchResult; index: number };

export interface ResultsView {
  items: ListItem[];
  /** The rows alone, in order: what the highlight moves over. */
  rows: SearchResult[];
}

const createdAt = (r: SearchResult) => (r.kind === "call" ? r.row.createdAt : r.kind === "message" ? r.createdAt : 0);

/** The rows in the palette's order: by kind, or with nothing typed in "All" the latest calls and texts together. */
export function orderedRows(pill: Pill, typed: boolean, found: Found): SearchResult[] {
  if (pill === "all" && !typed) {
    const recent: SearchResult[] = [...(found.call?.rows ?? []), ...(found.message?.rows ?? [])];
    return recent.sort((a, b) => createdAt(b) - createdAt(a)).slice(0, RECENT_LIMIT);
  }
  return KINDS.flatMap((kind) => (found[kind]?.rows ?? []) as SearchResult[]);
}

export function moreToLoad(found: Found): boolean {
  return KINDS.some((kind) => found[kind]?.hasMore === true);
}

/** "Results (n)", with "+" when more can be loaded. */
export const resultsHeading = (count: number, more: boolean) => `Results (${count}${more ? "+" : ""})`;

export function resultsView(pill: Pill, typed: boolean, found: Found): ResultsView {
  const rows = orderedRows(pill, typed, found);
  const items: ListItem[] = [];
  if (rows.length === 0) return { items, rows };
  if (!typed) {
    items.push({ type: "heading", text: pill === "all" ? "Recent" : PILL_LABELS[pill] });
    rows.forEach((result, index) => items.push({ type: "row", result, index }));
    return { items, rows };
  }
  items.push({ type: "heading", text: resultsHeading(rows.length, moreToLoad(found)) });
  let kind: string | null = null;
  rows.forEach((result, index) => {
    if (result.kind !== kind) {
      kind = result.kind;
      items.push({ type: "heading", text: KIND_HEADINGS[result.kind] });
    }
    items.push({ type: "row", result, index });
  });
  return { items, rows };
}

/** The highlight after a key: down and up wrap around the ends. */
export function moveHighlight(current: number, count: number, step: 1 | -1): number {
  if (count === 0) return 0;
  return (((current + step) % count) + count) % count;
}

export const NOTHING_YET_TEXT = "Search contacts, calls and messages — names, numbers, transcripts and texts.";

export const noMatchTitle = (text: string) => `No matches for “${text}”`;

/** What the search looked through, naming the numbers when some were chosen. */
export function searchedText(numberNames: readonly string[] | null): string {
  const where = numberNames && numberNames.length > 0 ? `on ${numberNames.join(", ")}` : "across all your numbers";
  return `Searched names, numbers, transcripts and texts ${where}.`;
}

/** Dates of rows: the time of day for today, else the short month and day. */
export function resultDate(at: number, now: Date): string {
  const date = new Date(at);
  const today = date.getFullYear() === now.getFullYear() && date.getMonth() === now.getMonth() && date.getDate() === now.getDate();
  return today
    ? date.toLocaleTimeString("en-US", { hour: "numeric", minute: "2-digit" })
    : date.toLocaleDateString("en-US", { month: "short", day: "numeric" });
}
