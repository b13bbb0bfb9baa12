// Lookups keyed by a string from outside (a service value, a URL parameter,
// a file's name or contents): only a table's own entries answer, so a key
// such as "__proto__", "constructor" or "toString" is just an unknown key
// and never reaches what every object inherits.

/** The table's own entry for the key, else undefined. */
export function own<T>(table: Readonly<Record<string, T>>, key: string | null | undefined): T | undefined {
  return typeof key === "string" && Object.hasOwn(table, key) ? table[key] : undefined;
}

/** Whether the table has an entry of its own for the key. */
export const hasOwn = (table: object, key: string | null | undefined): boolean => typeof key === "string" && Object.hasOwn(table, key);

/** The keys every hostile lookup test tries. */
export const HOSTILE_KEYS = ["__proto__", "constructor", "toString", "hasOwnProperty", "valueOf", "prototype"] as const;
