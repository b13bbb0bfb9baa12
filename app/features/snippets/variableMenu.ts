// The variable menu of the snippet editor: typing "{{" offers the variables.
import { SNIPPET_VARIABLES, type SnippetVariable } from "./variables";

export const FALLBACK_DEFAULT = "there";
export const FALLBACK_MAX = 40;

export interface VariableToken {
  start: number;
  end: number;
  query: string;
}

/** The "{{" being typed before the caret, while no "}" or line break followed it. */
export function findVariableToken(text: string, caret: number): VariableToken | null {
  if (caret < 2) return null;
  const start = text.lastIndexOf("{{", caret - 2);
  if (start < 0) return null;
  const typed = text.slice(start + 2, caret);
  if (typed.includes("}") || typed.includes("\n")) return null;
  return { start, end: caret, query: typed };
}

export function matchVariables(query: string): SnippetVariable[] {
  const q = query.trim().toLowerCase();
  return SNIPPET_VARIABLES.filter((v) => v.key.includes(q));
}

/** The text with the token replaced by the variable and its fallback, and the caret after it. */
export function insertVariable(text: string, token: VariableToken, key: string, fallback: string): { text: string; caret: number } {
  const insert = `{{${key} | ${fallback.trim()}}}`;
  return { text: text.slice(0, token.start) + insert + text.slice(token.end), caret: token.start + insert.length };
}
