// Spreadsheets run a cell that starts with "=", "+", "-", "@", a tab or a
// carriage return as a formula. The files the page writes put a "'" before
// such a cell, and reading a file takes that one "'" off again, so a file
// exported here imports back with the values it was written from.

const FORMULA_START = /^[=+\-@\t\r]/;
// A signed number such as "+44 20 7946 0958" or "-12.5" is data, not a formula.
const SIGNED_NUMBER = /^[+-][0-9 ().\-/]*[0-9][0-9 ().\-/]*$/;
const GUARDED = /^'[=+\-@\t\r]/;

/** A cell's text made safe to open in a spreadsheet: a formula-like start gets a leading "'". */
export function safeCell(value: string): string {
  return FORMULA_START.test(value) && !SIGNED_NUMBER.test(value) ? `'${value}` : value;
}

/** A read cell without the guard: one leading "'" goes when a formula-like start follows it. */
export function unguardCell(value: string): string {
  return GUARDED.test(value) ? value.slice(1) : value;
}
