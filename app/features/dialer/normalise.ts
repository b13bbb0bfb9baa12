// The E.164 number a dialled text stands for.
import { parsePhoneNumberFromString } from "libphonenumber-js";
import { toE164ForLine } from "../../lib/phone/phoneNumbers";

/**
 * The text read with the calling line's region (a valid number), or, for a
 * text already written internationally ("+" and digits), that number when it
 * has a possible length for its country code: no region is guessed there, so
 * a number from the address book dials as stored even where the numbering
 * plan's tables do not list its range.
 */
export function dialledE164(text: string, fromLine: string | null | undefined): string | null {
  const read = toE164ForLine(text, fromLine);
  if (read) return read;
  if (!/^\+[1-9]\d{6,14}$/.test(text)) return null;
  try {
    const parsed = parsePhoneNumberFromString(text);
    return parsed?.isPossible() ? parsed.number : null;
  } catch {
    return null;
  }
}
