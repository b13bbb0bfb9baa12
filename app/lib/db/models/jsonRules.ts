// How JSON columns read back. Stored text may be missing, damaged or of an
// unexpected shape (older clients, service changes); each rule says what a
// screen gets instead, so no screen ever has to guard a raw JSON.parse.

/** The decoded value, or undefined when the text is missing or not valid JSON. */
export function decodeJson(text: unknown): unknown {
  if (typeof text !== "string" || text === "") return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

export type JsonObjectOrList = Record<string, unknown> | unknown[];

function isObjectOrList(value: unknown): value is JsonObjectOrList {
  return typeof value === "object" && value !== null;
}

export type JsonRule<T> = (decoded: unknown) => T;

export const asStored: JsonRule<unknown> = (v) => (v === undefined ? null : v);
export const objectOrListElseEmptyObject: JsonRule<JsonObjectOrList> = (v) => (isObjectOrList(v) ? v : {});
export const objectOrListElseNull: JsonRule<JsonObjectOrList | null> = (v) => (isObjectOrList(v) ? v : null);
export const listElseEmpty: JsonRule<unknown[]> = (v) => (Array.isArray(v) ? v : []);
export const stringListElseEmpty: JsonRule<string[]> = (v) =>
  Array.isArray(v) ? v.filter((item): item is string => typeof item === "string") : [];
export const stringListElseNull: JsonRule<string[] | null> = (v) =>
  Array.isArray(v) ? v.filter((item): item is string => typeof item === "string") : null;

export interface QueueAgent {
  user_id: string;
  logged_in: boolean;
  [key: string]: unknown;
}

export const queueAgents: JsonRule<QueueAgent[]> = (v) =>
  Array.isArray(v)
    ? v.filter(
        (item): item is QueueAgent =>
          isObjectOrList(item) &&
          !Array.isArray(item) &&
          typeof item.user_id === "string" &&
          typeof item.logged_in === "boolean",
      )
    : [];

/** Decodes text that is meant to hold a list; anything else is an empty list. */
export function decodeList(text: unknown): unknown[] {
  return listElseEmpty(decodeJson(text));
}
