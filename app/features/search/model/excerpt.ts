// Short pieces of long texts around what the search found.

const BEFORE = 24;
const AFTER = 64;

/** The text around a match at `index` of `length` characters, "…" where it was cut. */
export function excerpt(text: string, index: number, length: number): string {
  const start = Math.max(0, index - BEFORE);
  const end = Math.min(text.length, index + length + AFTER);
  const piece = text.slice(start, end).trim();
  return `${start > 0 ? "…" : ""}${piece}${end < text.length ? "…" : ""}`;
}

/** Where the query first occurs in the text, case-insensitive; -1 when nowhere or no query. */
export function matchIndex(text: string, query: string): number {
  if (!query) return -1;
  return text.toLowerCase().indexOf(query.toLowerCase());
}

/** A message body as a row shows it: whole unless the match starts well inside it. */
export function messageExcerpt(body: string, query: string): string {
  const at = matchIndex(body, query);
  if (at < BEFORE) return body;
  return excerpt(body, at, query.length);
}

const trimmedOrNull = (text: string | null | undefined) => {
  const t = (text ?? "").trim();
  return t === "" ? null : t;
};

/**
 * The line under a found call: its summary, unless only the transcript holds
 * the query; then the transcript around it. Nothing without the right to
 * hear recordings.
 */
export function callSnippet(summary: string | null | undefined, transcriptText: string | null | undefined, query: string, canPlayRecordings: boolean): string | null {
  if (!canPlayRecordings) return null;
  const sum = trimmedOrNull(summary);
  if (!query) return sum;
  if (sum !== null && matchIndex(sum, query) >= 0) return sum;
  const transcript = transcriptText ?? "";
  const at = matchIndex(transcript, query);
  if (at >= 0) return excerpt(transcript, at, query.length);
  return sum;
}
