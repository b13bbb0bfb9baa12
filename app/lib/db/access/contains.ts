import { Q } from "@nozbe/watermelondb";

// The local database reads a like pattern as a regular expression ("%" as any
// text, "_" as any character, everything else as regex syntax). Escaping the
// query's regex symbols, and writing "_" and "%" as \x5f and \x25, makes the
// query a literal: "+44" and "(555" no longer throw and "." matches a dot.
const REGEX_SYMBOLS = /[.*+?^${}()|[\]\\]/g;

/** The like pattern of "contains this text", case-insensitive, with the text taken literally. */
export function containsPattern(text: string): string {
  const literal = text.replace(REGEX_SYMBOLS, "\\$&").replace(/_/g, "\\x5f").replace(/%/g, "\\x25");
  return `%${literal}%`;
}

/** A column condition: the column contains the text (case-insensitive, no wildcards). */
export function contains(text: string) {
  return Q.like(containsPattern(text));
}
