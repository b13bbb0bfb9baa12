// Readers for step data and service configurations. Both may come from a
// stored document or another client, so a value of the wrong JSON type reads
// as missing and the field takes its default.

export type Fields = Record<string, unknown>;

export const isFields = (v: unknown): v is Fields => typeof v === "object" && v !== null && !Array.isArray(v);

/** Text as stored, or null when it is not text or is empty. */
export const textOf = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

/** Trimmed text, or null when nothing but spaces is left. */
export const filledText = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v.trim() : null);

export const intOf = (v: unknown): number | null => (typeof v === "number" && Number.isInteger(v) ? v : null);

export const boolOf = (v: unknown): boolean | null => (typeof v === "boolean" ? v : null);

/** One of the allowed texts, else null. */
export function choiceOf<T extends string>(v: unknown, allowed: readonly T[]): T | null {
  return typeof v === "string" && (allowed as readonly string[]).includes(v) ? (v as T) : null;
}

/** Copies into `out` only the members whose value is known (not null). */
export function known(out: Fields, entries: Fields): Fields {
  for (const [key, value] of Object.entries(entries)) if (value !== null && value !== undefined) out[key] = value;
  return out;
}
