// The "/" menu of the composer: the token being typed, the snippets on offer
// for the thread's number, and the items the menu lists.
import type { SnippetEntry } from "./snippetShape";

export interface SlashToken {
  start: number;
  end: number;
  query: string;
}

/** The "/" that begins the word ending at the caret, with what was typed after it. */
export function findSlashToken(text: string, caret: number): SlashToken | null {
  let start = caret;
  while (start > 0 && !/\s/.test(text[start - 1]!)) start -= 1;
  if (start >= caret || text[start] !== "/") return null;
  return { start, end: caret, query: text.slice(start + 1, caret) };
}

/** Snippets for every number, and those kept to the thread's number. */
export function snippetsOnOffer(snippets: readonly SnippetEntry[], phoneNumberId: string | null | undefined): SnippetEntry[] {
  return snippets.filter((s) => s.numberIds.length === 0 || (!!phoneNumberId && s.numberIds.includes(phoneNumberId)));
}

/** Name matches first, then body-only matches; everything for an empty query. */
export function matchSnippets(offered: readonly SnippetEntry[], query: string): SnippetEntry[] {
  const q = query.trim().toLowerCase();
  if (!q) return [...offered];
  const byName = offered.filter((s) => s.name.toLowerCase().includes(q));
  const byBody = offered.filter((s) => !s.name.toLowerCase().includes(q) && s.body.toLowerCase().includes(q));
  return [...byName, ...byBody];
}

export type SlashItem =
  | { kind: "snippet"; key: string; snippet: SnippetEntry }
  /** Opens the editor with the draft as body, and with a name when one was typed. */
  | { kind: "create"; key: string; label: string; name: string | null }
  /** Opens an empty editor. */
  | { kind: "new"; key: string; label: string };

export interface SlashItemsInput {
  offered: readonly SnippetEntry[];
  /** How many snippets exist at all, on offer or not. */
  total: number;
  query: string;
  /** The draft without the token, trimmed. */
  draft: string;
}

export function slashItems({ offered, total, query, draft }: SlashItemsInput): SlashItem[] {
  const matches = matchSnippets(offered, query);
  if (matches.length === 0) {
    const name = query.trim();
    if (name) return [{ kind: "create", key: "create", label: `Create “${name}” from what you’ve typed`, name }];
    if (total === 0) return [{ kind: "create", key: "create", label: "Create your first snippet", name: null }];
    return [{ kind: "new", key: "new", label: "New snippet" }];
  }
  const items: SlashItem[] = matches.map((snippet) => ({ kind: "snippet", key: snippet.id, snippet }));
  if (draft.trim()) items.unshift({ kind: "create", key: "save-draft", label: "Save this draft as a snippet", name: null });
  return items;
}

/** Whether the only item is one that makes a snippet. */
export const onlyCreate = (items: readonly SlashItem[]) => items.length === 1 && items[0]!.kind !== "snippet";

export interface SlashEmptyState {
  title: string;
  line: string;
}

/** What the open menu says when nothing is on offer and nothing was typed. */
export function slashEmptyState({ offered, total, query, phoneNumberId }: { offered: readonly SnippetEntry[]; total: number; query: string; phoneNumberId: string | null | undefined }): SlashEmptyState | null {
  if (query.trim() || offered.length > 0) return null;
  if (total === 0) return { title: "No snippets yet", line: "Save a message you send often, and it lands here the next time you type a slash." };
  if (phoneNumberId) return { title: "Nothing saved for this number", line: "Snippets written for another number stay there. Save one here and it will be waiting next time." };
  return { title: "No snippets for this thread", line: "Every snippet you have is kept to a phone number. Save one for all numbers and it shows up here too." };
}

/** The footer hints of the menu. */
export function slashHints(items: readonly SlashItem[], highlighted: number): string[] {
  const hints: string[] = [];
  if (!onlyCreate(items)) hints.push("↑↓ navigate");
  hints.push(items[highlighted]?.kind === "snippet" ? "↵ insert" : "↵ create");
  hints.push("esc close");
  return hints;
}

/** The text with the token removed, and where the caret goes. */
export function withoutToken(text: string, token: SlashToken): { text: string; caret: number } {
  return { text: text.slice(0, token.start) + text.slice(token.end), caret: token.start };
}

/** The text with the token replaced by `insert`, and the caret after it. */
export function replaceToken(text: string, token: SlashToken, insert: string): { text: string; caret: number } {
  return { text: text.slice(0, token.start) + insert + text.slice(token.end), caret: token.start + insert.length };
}

/** "/" at the caret, after a space when the character before is not blank. */
export function insertSlash(text: string, caret: number): { text: string; caret: number } {
  const before = caret > 0 ? text[caret - 1]! : "";
  const insert = before && !/\s/.test(before) ? " /" : "/";
  return { text: text.slice(0, caret) + insert + text.slice(caret), caret: caret + insert.length };
}
