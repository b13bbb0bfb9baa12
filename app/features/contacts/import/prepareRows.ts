// Testing a sheet's rows before an import: what goes to the service, what is
// left out and why.
import { parsePhoneNumberFromString } from "libphonenumber-js";
import type { ImportField, Mapping } from "./fields";
import type { Sheet } from "./readSheet";

export interface PreparedRow {
  line: number;
  first_name: string;
  last_name: string;
  phone_e164: string;
  email: string | null;
  website: string | null;
  company: string | null;
  job_title: string | null;
  notes: string | null;
  address_street: string | null;
  address_city: string | null;
  address_state: string | null;
  address_postal_code: string | null;
  address_country: string | null;
}

export type ProblemReason = "no_name" | "no_number" | "bad_number" | "same_number";

export interface Problem {
  line: number;
  value: string;
  reason: string;
}

export const PROBLEM_TEXTS: Record<ProblemReason, string> = {
  no_name: "No first name in the row",
  no_number: "No phone number in the row",
  bad_number: "Not a phone number in international format",
  same_number: "A later row has the same phone number",
};

/** The reason's text when it is one of ours, else the reason as the service sent it. */
export function problemText(reason: string): string {
  return Object.hasOwn(PROBLEM_TEXTS, reason) ? PROBLEM_TEXTS[reason as ProblemReason] : reason;
}

export interface PreparedSheet {
  rows: PreparedRow[];
  problems: Problem[];
}

export interface Preflight extends PreparedSheet {
  /** Distinct numbers of the file that already belong to a named contact. */
  existing: number;
}

const OPTIONAL: readonly ImportField[] = [
  "email",
  "website",
  "company",
  "job_title",
  "notes",
  "address_street",
  "address_city",
  "address_state",
  "address_postal_code",
  "address_country",
];

/** E.164 of a number written internationally; no country is assumed. */
export function internationalNumber(text: string): string | null {
  try {
    const parsed = parsePhoneNumberFromString(text);
    return parsed && parsed.isPossible() ? parsed.number : null;
  } catch {
    return null;
  }
}

/**
 * Prepares every data row in order. A later row with the number of an earlier
 * one takes the earlier row's place; the earlier row is listed as left out so
 * nothing disappears without a word.
 */
export function prepareSheet(sheet: Sheet, mapping: Mapping): PreparedSheet {
  const columnOf = new Map<ImportField, number>();
  sheet.headings.forEach((heading, column) => {
    const field = mapping.get(heading);
    if (field !== undefined && field !== "skip") columnOf.set(field, column);
  });
  const read = (cells: readonly string[], field: ImportField): string | null => {
    const column = columnOf.get(field);
    const value = column === undefined ? "" : (cells[column] ?? "");
    return value === "" ? null : value;
  };

  const rows: PreparedRow[] = [];
  const problems: Problem[] = [];
  const slotOfNumber = new Map<string, number>();
  const typedAt: string[] = [];
  sheet.rows.forEach((row, index) => {
    const line = index + 2;
    const first = read(row, "first_name");
    const number = read(row, "phone_e164");
    if (first === null) return void problems.push({ line, value: number ?? "—", reason: "no_name" });
    if (number === null) return void problems.push({ line, value: "—", reason: "no_number" });
    const e164 = internationalNumber(number);
    if (e164 === null) return void problems.push({ line, value: number, reason: "bad_number" });
    const prepared: PreparedRow = { line, first_name: first, last_name: read(row, "last_name") ?? "", phone_e164: e164 } as PreparedRow;
    for (const field of OPTIONAL) (prepared as unknown as Record<ImportField, string | null>)[field] = read(row, field);
    const slot = slotOfNumber.get(e164);
    if (slot === undefined) {
      slotOfNumber.set(e164, rows.length);
      rows.push(prepared);
      typedAt.push(number);
    } else {
      problems.push({ line: rows[slot]!.line, value: typedAt[slot]!, reason: "same_number" });
      rows[slot] = prepared;
      typedAt[slot] = number;
    }
  });
  problems.sort((a, b) => a.line - b.line);
  return { rows, problems };
}

/** How many of the prepared numbers are already named contacts. */
export function countExisting(rows: readonly PreparedRow[], namedNumbers: ReadonlyMap<string, string> | ReadonlySet<string>): number {
  let existing = 0;
  for (const row of rows) if (namedNumbers.has(row.phone_e164)) existing += 1;
  return existing;
}

/** The wizard's problems and the service's, sorted by line. */
export function leftOutRows(own: readonly Problem[], service: readonly Problem[]): Problem[] {
  return [...own, ...service].sort((a, b) => a.line - b.line);
}
