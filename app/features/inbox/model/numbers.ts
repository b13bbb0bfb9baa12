// Formatting a number is slow next to everything else a row needs, so each
// number is formatted once, and only when a row is drawn.
import { displayNumber } from "../../../lib/phone/phoneNumbers";

const formatted = new Map<string, string>();

export function formattedNumber(e164: string): string {
  let text = formatted.get(e164);
  if (text === undefined) {
    text = displayNumber(e164);
    if (formatted.size > 50_000) formatted.clear();
    formatted.set(e164, text);
  }
  return text;
}

/**
 * Whether a query of digits (and spaces, "+", "-", "(", ")", ".") is part of
 * the number's digits: what searching the formatted number would find.
 */
export function digitsMatch(query: string, e164: string): boolean {
  const q = query.trim();
  if (q === "" || /[^\d\s+().-]/.test(q)) return false;
  const digits = q.replace(/\D/g, "");
  return digits !== "" && e164.replace(/\D/g, "").includes(digits);
}
