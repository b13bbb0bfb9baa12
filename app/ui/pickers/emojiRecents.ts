import { knownEmoji } from "./emojiData";

export const recentsKey = "quillmere:emoji:recents";
export const recentsLimit = 24;

/** The async key-value storage the recents live in (local storage by default). */
export interface AsyncKeyValue {
  get(key: string): Promise<string | null>;
  set(key: string, value: string): Promise<void>;
}

export const localKeyValue: AsyncKeyValue = {
  get: async (key) => localStorage.getItem(key),
  set: async (key, value) => localStorage.setItem(key, value),
};

const sanitize = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((e): e is string => typeof e === "string" && !!knownEmoji(e)).slice(0, recentsLimit) : [];

export async function readRecents(storage: AsyncKeyValue = localKeyValue): Promise<string[]> {
  try {
    const raw = await storage.get(recentsKey);
    return raw ? sanitize(JSON.parse(raw)) : [];
  } catch {
    return [];
  }
}

export const withRecent = (recents: readonly string[], emoji: string): string[] =>
  [emoji, ...recents.filter((e) => e !== emoji)].slice(0, recentsLimit);

let queue: Promise<unknown> = Promise.resolve();

/**
 * Puts an emoji first in the recents. Stores run one after another, each
 * reading what the one before wrote, so two quick picks both land; storage
 * failures are ignored.
 */
export function rememberEmoji(emoji: string, storage: AsyncKeyValue = localKeyValue): Promise<void> {
  const run = queue.then(async () => {
    if (!knownEmoji(emoji)) return;
    try {
      const next = withRecent(await readRecents(storage), emoji);
      await storage.set(recentsKey, JSON.stringify(next));
    } catch {
      // a full or unavailable storage only loses the recents
    }
  });
  queue = run.catch(() => undefined);
  return run;
}
