// Reading a number typed on the Contacts screens: only a valid number, read
// in the user's region when written nationally, is ever stored.
import { localeRegion, toE164 } from "../../lib/phone/phoneNumbers";

export const INVALID_NUMBER = "Enter a valid phone number";

/** The E.164 form, or null when the text is not a valid number. */
export function typedNumber(text: string): string | null {
  return toE164(text.trim(), { userRegion: localeRegion() });
}
