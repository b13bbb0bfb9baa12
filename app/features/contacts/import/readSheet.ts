// Reading a picked or dropped CSV file into a sheet: headings and the cells
// of each data row, every value trimmed.
import Papa from "papaparse";
import { unguardCell } from "./formulaGuard";

export const MAX_FILE_BYTES = 10_485_760;
export const MAX_ROWS = 5000;
// An address book needs a dozen columns, a full spreadsheet export a few
// dozen; a file far wider than that is not an address book.
export const MAX_COLUMNS = 500;

/**
 * A read file. A row holds its cells in heading order, so the file's own
 * texts never become keys of an object.
 */
export interface Sheet {
  fileName: string;
  headings: string[];
  rows: string[][];
}

export type ReadFailure = "not_csv" | "too_large" | "no_headings" | "repeated_heading" | "too_many_columns" | "no_rows" | "too_many_rows" | "unreadable";

export type ReadResult = { ok: true; sheet: Sheet } | { ok: false; reason: ReadFailure };

export function readFailureMessage(reason: ReadFailure): string {
  switch (reason) {
    case "not_csv":
      return "That isn't a CSV. Export your spreadsheet as CSV and try again.";
    case "too_large":
      return "That file is over 10 MB. Split it and import the parts.";
    case "too_many_rows":
      return `That file has more than ${MAX_ROWS.toLocaleString()} rows. Split it and import the parts.`;
    case "no_rows":
      return "That file has no rows in it.";
    case "no_headings":
      return "Every column needs a heading in the first row.";
    case "repeated_heading":
      return "Two columns have the same heading. Give every column its own heading in the first row.";
    case "too_many_columns":
      return `That file has more than ${MAX_COLUMNS.toLocaleString()} columns. Keep the columns you want to import and try again.`;
    case "unreadable":
      return "That file couldn't be read.";
  }
}

export function isCsvFile(file: { name: string; type: string }): boolean {
  return file.name.toLowerCase().endsWith(".csv") || file.type === "text/csv";
}

/** A value trimmed, without the "'" the page's own files put before formula-like text. */
function readCell(value: unknown): string {
  return unguardCell(String(value ?? "").trim());
}

/**
 * Reads CSV text. Only a broken quote is a parser failure: a row shorter than
 * the header leaves its missing cells empty and a longer one drops the extra
 * cells, as spreadsheets write such rows.
 */
export function parseSheet(fileName: string, text: string): ReadResult {
  const parsed = Papa.parse<string[]>(text, { header: false, skipEmptyLines: "greedy" });
  const [head, ...body] = parsed.data;
  const headings = (head ?? []).map(readCell);
  if (headings.length === 0 || headings.some((h) => h === "")) return { ok: false, reason: "no_headings" };
  if (headings.length > MAX_COLUMNS) return { ok: false, reason: "too_many_columns" };
  // Columns are matched by heading, so two columns under one heading could not be told apart.
  if (new Set(headings).size !== headings.length) return { ok: false, reason: "repeated_heading" };
  if (body.length === 0) return { ok: false, reason: "no_rows" };
  if (body.length > MAX_ROWS) return { ok: false, reason: "too_many_rows" };
  if (parsed.errors.some((e) => e.type === "Quotes")) return { ok: false, reason: "unreadable" };
  const rows = body.map((cells) => headings.map((_, i) => readCell(cells[i])));
  return { ok: true, sheet: { fileName, headings, rows } };
}

function fileText(file: File): Promise<string> {
  if (typeof file.text === "function") return file.text();
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result ?? ""));
    reader.onerror = () => reject(reader.error);
    reader.readAsText(file);
  });
}

export async function readSheet(file: File): Promise<ReadResult> {
  if (!isCsvFile(file)) return { ok: false, reason: "not_csv" };
  if (file.size > MAX_FILE_BYTES) return { ok: false, reason: "too_large" };
  let text: string;
  try {
    text = await fileText(file);
  } catch {
    return { ok: false, reason: "unreadable" };
  }
  // A byte-order mark belongs to the encoding, not to the first heading.
  return parseSheet(file.name, text.startsWith("\uFEFF") ? text.slice(1) : text);
}

/** The file name without its ".csv" ending. */
export function importNameOf(fileName: string): string {
  return fileName.replace(/\.csv$/i, "");
}
