import groups from "unicode-emoji-json/data-by-group.json";

export interface EmojiEntry {
  emoji: string;
  name: string;
}

export interface EmojiCategory {
  id: string;
  label: string;
  icon: string;
  emojis: readonly EmojiEntry[];
}

/** Emoji newer than this may not render on the platforms we run on. */
const newestVersion = [15, 1] as const;

export function isSupportedVersion(version: string | undefined | null): boolean {
  const match = /^(\d+)\.(\d+)$/.exec(version ?? "");
  if (!match) return false;
  const major = Number(match[1]);
  const minor = Number(match[2]);
  return major < newestVersion[0] || (major === newestVersion[0] && minor <= newestVersion[1]);
}

const categoryDefs: ReadonlyArray<{ id: string; label: string; icon: string; groups: readonly string[] }> = [
  { id: "smileys", label: "Smileys & People", icon: "😀", groups: ["Smileys & Emotion", "People & Body"] },
  { id: "animals", label: "Animals & Nature", icon: "🐶", groups: ["Animals & Nature"] },
  { id: "food", label: "Food & Drink", icon: "🍔", groups: ["Food & Drink"] },
  { id: "activities", label: "Activities", icon: "⚽", groups: ["Activities"] },
  { id: "travel", label: "Travel & Places", icon: "🚗", groups: ["Travel & Places"] },
  { id: "objects", label: "Objects", icon: "💡", groups: ["Objects"] },
  { id: "symbols", label: "Symbols", icon: "❤️", groups: ["Symbols"] },
  { id: "flags", label: "Flags", icon: "🚩", groups: ["Flags"] },
];

type RawGroup = { name: string; emojis: Array<{ emoji: string; name: string; unicode_version?: string }> };

export const emojiCategories: readonly EmojiCategory[] = categoryDefs.map((def) => ({
  id: def.id,
  label: def.label,
  icon: def.icon,
  emojis: (groups as RawGroup[])
    .filter((g) => def.groups.includes(g.name))
    .flatMap((g) => g.emojis)
    .filter((e) => isSupportedVersion(e.unicode_version))
    .map((e) => ({ emoji: e.emoji, name: e.name })),
}));

export const allEmojis: readonly EmojiEntry[] = emojiCategories.flatMap((c) => c.emojis);

const byEmoji = new Map(allEmojis.map((e) => [e.emoji, e]));
export const knownEmoji = (emoji: string) => byEmoji.get(emoji);

/** Emojis whose name contains every word of the query. */
export function searchEmojis(query: string): EmojiEntry[] {
  const words = query.toLowerCase().split(/\s+/).filter(Boolean);
  if (words.length === 0) return [];
  return allEmojis.filter((e) => words.every((w) => e.name.includes(w)));
}

/** A random emoji, drawn once more when the first draw equals the current one. */
export function shuffleEmoji(current: string | null | undefined, random: () => number = Math.random): string {
  const draw = () => allEmojis[Math.floor(random() * allEmojis.length)]!.emoji;
  const first = draw();
  return first === current ? draw() : first;
}
