// The one rule for what a typed number dials: the dialer, "Dial a number"
// when adding someone to a call, and a call flow's forward step all read a
// typed number through it.
import { parsePhoneNumberFromString, type PhoneNumber } from "libphonenumber-js";
import metadata from "libphonenumber-js/metadata.min.json";
import { toE164ForLine } from "./phoneNumbers";

const INTERNATIONAL = /^\+[1-9]\d{6,14}$/;
// Spaces, dashes, dots and brackets a stored or pasted number is written with.
const LAYOUT = /[\s().-]/g;
// E.164 caps a number at 15 digits, calling code included.
const E164_DIGITS = 15;

const parse = (text: string): PhoneNumber | undefined => {
  try {
    return parsePhoneNumberFromString(text);
  } catch {
    return undefined;
  }
};

/** The national lengths the numbering tables allow for a calling code's main country. */
function possibleLengths(number: PhoneNumber): number[] {
  const country = number.country ?? (metadata.country_calling_codes as Record<string, string[]>)[number.countryCallingCode]?.[0];
  const entry = country ? (metadata.countries as Record<string, unknown[]>)[country] : undefined;
  const lengths = Array.isArray(entry?.[3]) ? (entry[3] as unknown[]) : [];
  return lengths.filter((n): n is number => typeof n === "number");
}

/**
 * Whether the tables list a valid number that begins with these digits and is
 * longer: "+44 20 7946 099" is one digit short of a London number. Each longer
 * length the country allows is tried with every next digit and a few fills,
 * since the tables' ranges mostly fix only a number's leading digits.
 */
function knownIncomplete(text: string, number: PhoneNumber): boolean {
  const have = String(number.nationalNumber).length;
  const room = E164_DIGITS - (text.length - 1);
  for (const length of possibleLengths(number)) {
    const missing = length - have;
    if (missing <= 0 || missing > room) continue;
    for (let digit = 0; digit <= 9; digit++) {
      for (const fill of ["0", "5", "9"]) {
        if (parse(`${text}${digit}${fill.repeat(missing - 1)}`)?.isValid()) return true;
        if (missing === 1) break;
      }
    }
  }
  return false;
}

const read = new Map<string, string | null>();

/**
 * The E.164 number a typed text dials: the text read with the calling line's
 * region as a valid number; else, for a text written internationally ("+"
 * and digits, spaces and dashes aside), that number as written when its
 * length is possible for its calling code and the tables do not know it to
 * be incomplete. So a number from the address book dials as stored even
 * where the tables do not list its range, and one that is a digit short
 * stays pending until the digit is typed.
 */
export function dialledE164(text: string, fromLine: string | null | undefined): string | null {
  const valid = toE164ForLine(text, fromLine);
  if (valid) return valid;
  const compact = text.replace(LAYOUT, "");
  if (!INTERNATIONAL.test(compact)) return null;
  const cached = read.get(compact);
  if (cached !== undefined) return cached;
  const number = parse(compact);
  const dialled = number?.isPossible() && !knownIncomplete(compact, number) ? number.number : null;
  if (read.size > 500) read.clear();
  read.set(compact, dialled);
  return dialled;
}
