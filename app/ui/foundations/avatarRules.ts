/** Colour pairs of teammate avatars: fill and letter, light and dark form. */
export interface AvatarPair {
  lightFill: string;
  lightLetter: string;
  darkFill: string;
  darkLetter: string;
}

export const avatarPalette: readonly AvatarPair[] = [
  { lightFill: "#E8DEEE", lightLetter: "#412454", darkFill: "#492F64", darkLetter: "#E6D6F0" },
  { lightFill: "#DBEDDB", lightLetter: "#1C3829", darkFill: "#2B593F", darkLetter: "#D2EDD7" },
  { lightFill: "#D3E5EF", lightLetter: "#183347", darkFill: "#28456C", darkLetter: "#CFE3F3" },
  { lightFill: "#F5E0E9", lightLetter: "#4C2337", darkFill: "#69314C", darkLetter: "#F2D5E2" },
  { lightFill: "#FADEC9", lightLetter: "#49290E", darkFill: "#854C1D", darkLetter: "#F8DCC6" },
  { lightFill: "#EEE0DA", lightLetter: "#442A1E", darkFill: "#603B2C", darkLetter: "#EBDCD4" },
  { lightFill: "#FDECC8", lightLetter: "#402C1B", darkFill: "#89632A", darkLetter: "#F6E5BE" },
  { lightFill: "#FFE2DD", lightLetter: "#5D1715", darkFill: "#6E3630", darkLetter: "#F7D7D2" },
];

export const neutralAvatarFill = "#9E9E9E";

const firstLetter = (text: string): string | null => {
  const match = /\p{L}/u.exec(text);
  return match ? match[0].toUpperCase() : null;
};

/** The avatar's letter: from the name, else from the e-mail's local part; null shows the person glyph. */
export function avatarInitial(name?: string | null, email?: string | null): string | null {
  const fromName = firstLetter((name ?? "").trim());
  if (fromName) return fromName;
  const local = (email ?? "").trim().split("@")[0] ?? "";
  return firstLetter(local);
}

/** Java-style string hash over UTF-16 code units, kept to a signed 32-bit integer. */
export function avatarHash(key: string): number {
  const text = key === "" ? "#" : key;
  let h = 0;
  for (let i = 0; i < text.length; i++) h = (Math.imul(h, 31) + text.charCodeAt(i)) | 0;
  return h;
}

/** Index into the palette for a teammate's key (the trimmed name, else the e-mail). */
export function avatarPaletteIndex(name?: string | null, email?: string | null): number {
  const key = (name ?? "").trim() || (email ?? "").trim();
  return Math.abs(avatarHash(key)) % avatarPalette.length;
}

export const avatarFontSize = (size: number): number => Math.round(size * 0.42);
