// What the contacts beside the keypad show: "Recent" and "All", paged by 30.
import type { ContactPickerEntry } from "../contacts";

export const PAGE = 30;
export const LOAD_MORE_WITHIN_PX = 200;

/** The recent numbers that belong to a contact, in recent order; none while searching. */
export function recentContacts(entries: readonly ContactPickerEntry[], recents: readonly string[], query: string): ContactPickerEntry[] {
  if (query.trim()) return [];
  const byNumber = new Map<string, ContactPickerEntry>();
  for (const entry of entries) if (entry.phoneE164 && !byNumber.has(entry.phoneE164)) byNumber.set(entry.phoneE164, entry);
  return recents.flatMap((n) => {
    const entry = byNumber.get(n);
    return entry ? [entry] : [];
  });
}

/** Scrolled within 200 px of the end: time for the next page. */
export function nearEnd(el: { scrollTop: number; clientHeight: number; scrollHeight: number }): boolean {
  return el.scrollHeight - el.scrollTop - el.clientHeight <= LOAD_MORE_WITHIN_PX;
}
