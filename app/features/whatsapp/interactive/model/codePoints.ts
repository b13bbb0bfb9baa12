// Lengths and cuts by code point, so an emoji counts once and is never cut in half.
export const codePointLength = (value: string) => Array.from(value).length;

export function cutAt(value: string, limit: number): string {
  const points = Array.from(value);
  return points.length <= limit ? value : points.slice(0, limit).join("");
}
