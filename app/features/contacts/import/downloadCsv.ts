// The pages' CSV writer: every cell quoted, rows ended by CR LF, a byte-order
// mark first so spreadsheet programs read the text as UTF-8.
import { safeCell } from "./formulaGuard";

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
