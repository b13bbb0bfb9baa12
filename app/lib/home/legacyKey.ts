import { localStorageOrNull } from "../stores/local-storage";

/**
 * The JSON value stored under an older key, or undefined when there is none
 * or its text is not JSON (a corrupt legacy value is ignored, never thrown).
 */
export function readLegacyJson(key: string): unknown {
  const storage = localStorageOrNull();
  let text: string | null = null;
  try {
    text = storage?.getItem(key) ?? null;
  } catch {
    return undefined;
  }
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

/** Whether the store's own key holds anything yet. */
export function hasStoredKey(key: string): boolean {
  try {
    return localStorageOrNull()?.getItem(key) != null;
  } catch {
    return false;
  }
}
