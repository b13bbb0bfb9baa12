// The pages' CSV writer: every cell quoted, rows ended by CR LF, a byte-order
// mark first so spreadsheet programs read the text as UTF-8.

// A spreadsheet runs a cell that starts with one of these as a formula.
const FORMULA_START = /^[=+\-@\t\r]/;
// A signed number such as "+44 20 7946 0958" or "-12.5" is data, not a formula.
const SIGNED_NUMBER = /^[+-][0-9 ().\-/]*[0-9][0-9 ().\-/]*$/;

/** A cell's text made safe to open in a spreadsheet: a formula-like start gets a leading "'". */
export function safeCell(value: string): string {
  return FORMULA_START.test(value) && !SIGNED_NUMBER.test(value) ? `'${value}` : value;
}

export function csvText(rows: ReadonlyArray<ReadonlyArray<string | number | null | undefined>>): string {
  return (
    "\uFEFF" +
    rows.map((cells) => cells.map((cell) => `"${safeCell(cell === null || cell === undefined ? "" : String(cell)).replace(/"/g, '""')}"`).join(",")).join("\r\n")
  );
}

export function downloadCsv(fileName: string, rows: ReadonlyArray<ReadonlyArray<string | number | null | undefined>>): void {
  const blob = new Blob([csvText(rows)], { type: "text/csv;charset=utf-8" });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    // Released once the click's download has started.
    setTimeout(() => URL.revokeObjectURL(url), 0);
  }
}
