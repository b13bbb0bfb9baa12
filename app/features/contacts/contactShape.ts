// A contact, a picker entry and the names map as screens read them, built
// from rows of the local `contacts` table.
import type { Contact as ContactRow } from "../../lib/db";

export interface Contact {
  id: string;
  firstName: string;
  lastName: string;
  name: string;
  phoneE164: string;
  company: string | null;
  jobTitle: string | null;
  email: string | null;
  website: string | null;
  addressStreet: string | null;
  addressCity: string | null;
  addressState: string | null;
  addressPostalCode: string | null;
  addressCountry: string | null;
  createdByUserId: string;
}

export interface ContactPickerEntry {
  id: string;
  firstName: string;
  lastName: string;
  phoneE164: string;
  title: string;
}

const text = (value: string | null | undefined): string => (typeof value === "string" ? value : "");
const orNull = (value: string | null | undefined): string | null => (typeof value === "string" && value !== "" ? value : null);

/** First and last name joined by a space, trimmed. */
export function fullName(firstName: string | null | undefined, lastName: string | null | undefined): string {
  return `${text(firstName)} ${text(lastName)}`.trim();
}

export function contactFromRow(row: ContactRow): Contact {
  const name = fullName(row.firstName, row.lastName);
  return {
    id: row.serverId,
    firstName: text(row.firstName),
    lastName: text(row.lastName),
    name: name || text(row.phoneE164),
    phoneE164: text(row.phoneE164),
    company: orNull(row.company),
    jobTitle: orNull(row.jobTitle),
    email: orNull(row.email),
    website: orNull(row.website),
    addressStreet: orNull(row.addressStreet),
    addressCity: orNull(row.addressCity),
    addressState: orNull(row.addressState),
    addressPostalCode: orNull(row.addressPostalCode),
    addressCountry: orNull(row.addressCountry),
    createdByUserId: text(row.createdByUserId),
  };
}

/** Sorted by first name, then last name; deleted rows left out. */
export function contactsFromRows(rows: readonly ContactRow[]): Contact[] {
  const live = rows.filter((r) => r.isDeleted !== true);
  live.sort((a, b) => compareText(text(a.firstName), text(b.firstName)) || compareText(text(a.lastName), text(b.lastName)));
  return live.map(contactFromRow);
}

const compareText = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function pickerEntry(contact: Pick<Contact, "id" | "firstName" | "lastName" | "phoneE164">): ContactPickerEntry {
  const firstName = contact.firstName.trim();
  const lastName = contact.lastName.trim();
  const phoneE164 = contact.phoneE164.trim();
  return { id: contact.id, firstName, lastName, phoneE164, title: fullName(firstName, lastName) || phoneE164 || "Unknown contact" };
}

const NUMBER_LIKE = /^[\d\s()+.-]+$/;

/** Picker entries matching a query: title, first or last name, or (for number-like queries) the number's digits. */
export function filterPicker(entries: readonly ContactPickerEntry[], query: string): ContactPickerEntry[] {
  const q = query.trim().toLowerCase();
  if (q === "") return [...entries];
  const digits = NUMBER_LIKE.test(q) ? q.replace(/\D/g, "") : "";
  return entries.filter(
    (e) =>
      e.title.toLowerCase().includes(q) ||
      e.firstName.toLowerCase().includes(q) ||
      e.lastName.toLowerCase().includes(q) ||
      (digits !== "" && e.phoneE164.replace(/\D/g, "").includes(digits)),
  );
}

const collator = new Intl.Collator(undefined, { sensitivity: "base" });

export function sortPicker(entries: ContactPickerEntry[]): ContactPickerEntry[] {
  return entries.sort((a, b) => collator.compare(a.title, b.title));
}

/** Number → name of the named contacts; a later row with the same number replaces an earlier one. */
export function contactNamesMap(rows: readonly Pick<ContactRow, "firstName" | "lastName" | "phoneE164" | "isDeleted">[]): Map<string, string> {
  const names = new Map<string, string>();
  for (const row of rows) {
    if (row.isDeleted === true) continue;
    const name = fullName(row.firstName, row.lastName);
    const number = text(row.phoneE164);
    if (name === "" || number === "") continue;
    names.set(number, name);
  }
  return names;
}

/** The text the page's search looks in: name, company, e-mail and number, lower-cased, one per line. */
export function searchText(contact: Contact): string {
  return [contact.name, contact.company, contact.email, contact.phoneE164]
    .filter((v): v is string => v !== null)
    .join("\n")
    .toLowerCase();
}

/** The page's search: the trimmed, lower-cased text inside the name, company, e-mail or number. */
export function matchesSearch(contact: Contact, search: string): boolean {
  const q = search.trim().toLowerCase();
  return q === "" || searchText(contact).includes(q);
}

/** A typed full name split on white space: the first word, then the rest joined by single spaces. */
export function splitName(typed: string): { firstName: string; lastName: string } {
  const words = typed.trim().split(/\s+/).filter(Boolean);
  return { firstName: words[0] ?? "", lastName: words.slice(1).join(" ") };
}

/** "street, city, state postal, country" with empty parts left out. */
export function addressSummary(c: Pick<Contact, "addressStreet" | "addressCity" | "addressState" | "addressPostalCode" | "addressCountry">): string {
  const statePostal = [c.addressState, c.addressPostalCode].map((v) => (v ?? "").trim()).filter(Boolean).join(" ");
  return [c.addressStreet, c.addressCity, statePostal, c.addressCountry]
    .map((v) => (v ?? "").trim())
    .filter(Boolean)
    .join(", ");
}

/** "3 contacts", "1 contact". */
export function contactCount(n: number): string {
  return `${n.toLocaleString()} contact${n === 1 ? "" : "s"}`;
}
