import { describe, expect, it } from "vitest";
import { allEmojis, isSupportedVersion, searchEmojis, shuffleEmoji, emojiCategories } from "./emojiData";
import { readRecents, recentsKey, rememberEmoji, type AsyncKeyValue } from "./emojiRecents";

const memoryStore = (initial?: unknown) => {
  const data = new Map<string, string>();
  if (initial !== undefined) data.set(recentsKey, JSON.stringify(initial));
  const store: AsyncKeyValue & { data: Map<string, string> } = {
    data,
    get: async (k) => data.get(k) ?? null,
    set: async (k, v) => void data.set(k, v),
  };
  return store;
};

const stored = (s: ReturnType<typeof memoryStore>) => JSON.parse(s.data.get(recentsKey)!);
const first24 = allEmojis.slice(0, 24).map((e) => e.emoji);

describe("emoji recents", () => {
  it("a pick with 24 stored pushes out the oldest", async () => {
    const store = memoryStore(first24);
    await rememberEmoji("🚗", store);
    expect(stored(store)).toEqual(["🚗", ...first24.slice(0, 23)]);
  });

  it("moves a repeated pick to the front without a duplicate", async () => {
    const store = memoryStore(["😀", "🐶", "🍔"]);
    await rememberEmoji("🍔", store);
    expect(stored(store)).toEqual(["🍔", "😀", "🐶"]);
  });

  it("queues quick picks so none is lost", async () => {
    const store = memoryStore([]);
    await Promise.all([rememberEmoji("😀", store), rememberEmoji("🐶", store), rememberEmoji("🍔", store)]);
    expect(stored(store)).toEqual(["🍔", "🐶", "😀"]);
  });

  it.each([
    ["unknown entries and non-strings", ["😀", "not-an-emoji", 5, "🐶"], ["😀", "🐶"]],
    ["not a list", { a: 1 }, []],
  ])("reading drops %s", async (_label, raw, expected) => {
    expect(await readRecents(memoryStore(raw))).toEqual(expected);
  });

  it("ignores storage failures", async () => {
    const failing: AsyncKeyValue = { get: async () => { throw new Error("denied"); }, set: async () => { throw new Error("full"); } };
    await expect(rememberEmoji("😀", failing)).resolves.toBeUndefined();
    expect(await readRecents(failing)).toEqual([]);
  });
});

describe("emoji data", () => {
  it.each([
    ["15.1", true],
    ["15.0", true],
    ["0.6", true],
    ["16.0", false],
    ["", false],
    [undefined, false],
  ])("version %j supported: %s", (v, ok) => expect(isSupportedVersion(v)).toBe(ok));

  it("orders the categories and leaves out newer emojis", () => {
    expect(emojiCategories.map((c) => c.id)).toEqual(["smileys", "animals", "food", "activities", "travel", "objects", "symbols", "flags"]);
    expect(emojiCategories[0]!.emojis.some((e) => e.name === "thumbs up")).toBe(true);
    expect(allEmojis.some((e) => e.name === "face with bags under eyes")).toBe(false);
  });

  it("searches by every word of the query", () => {
    expect(searchEmojis("CAT face").map((e) => e.emoji)).toContain("🐱");
    expect(searchEmojis("cat face").every((e) => e.name.includes("cat") && e.name.includes("face"))).toBe(true);
    expect(searchEmojis("   ")).toEqual([]);
  });

  it("draws again when the shuffle repeats the current emoji", () => {
    const draws = [0, 1.5 / allEmojis.length];
    expect(shuffleEmoji(allEmojis[0]!.emoji, () => draws.shift()!)).toBe(allEmojis[1]!.emoji);
  });
});
