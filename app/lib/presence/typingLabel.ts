/** "Typing", "{a} is typing", "{a} and {b} are typing", "{a} and {n} others are typing". */
export function typingLabel(names: readonly string[]): string {
  if (names.length === 0) return "Typing";
  if (names.length === 1) return `${names[0]} is typing`;
  if (names.length === 2) return `${names[0]} and ${names[1]} are typing`;
  return `${names[0]} and ${names.length - 1} others are typing`;
}
