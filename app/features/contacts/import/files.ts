// The files the Contacts page writes: the template, the left-out rows and the export.
import type { Contact } from "../contactShape";
import { downloadCsv } from "./downloadCsv";
import { problemText, type Problem } from "./prepareRows";

export const TEMPLATE_FILE = "quillmere-contacts-template.csv";
export const LEFT_OUT_FILE = "rows-we-left-out.csv";
export const EXPORT_FILE = "quillmere-contacts.csv";

const TEMPLATE_HEADINGS = ["first_name", "last_name", "phone", "email", "company", "job_title"];

export function templateRows(): string[][] {
  return [
    TEMPLATE_HEADINGS,
    ["Olivia", "Bennett", "+44 20 7946 0958", "olivia@example.com", "Bennett & Hale", "Buyer"],
    ["Marcus", "Reyes", "+1 415 555 0132", "marcus@example.com", "Reyes Hardware", "Owner"],
  ];
}

export function downloadTemplate(): void {
  downloadCsv(TEMPLATE_FILE, templateRows());
}

export function leftOutFileRows(problems: readonly Problem[]): string[][] {
  return [["line", "value", "why"], ...problems.map((p) => [String(p.line), p.value ?? "", problemText(p.reason)])];
}

export function downloadLeftOut(problems: readonly Problem[]): void {
  downloadCsv(LEFT_OUT_FILE, leftOutFileRows(problems));
}

// The template's headings first, then the other fields under headings the
// import matches by itself, so an exported file imports back unchanged.
const EXPORT_HEADINGS = [...TEMPLATE_HEADINGS, "website", "street", "city", "state", "postal_code", "country"];

export function exportRows(contacts: readonly Contact[]): string[][] {
  return [
    EXPORT_HEADINGS,
    ...contacts.map((c) => [
      c.firstName,
      c.lastName,
      c.phoneE164,
      c.email ?? "",
      c.company ?? "",
      c.jobTitle ?? "",
      c.website ?? "",
      c.addressStreet ?? "",
      c.addressCity ?? "",
      c.addressState ?? "",
      c.addressPostalCode ?? "",
      c.addressCountry ?? "",
    ]),
  ];
}

export function downloadExport(contacts: readonly Contact[]): void {
  downloadCsv(EXPORT_FILE, exportRows(contacts));
}
