// How billing writes money and dates. All amounts are US dollars.

const asNumber = (value: unknown): number => (typeof value === "number" ? value : typeof value === "string" && value.trim() !== "" ? Number(value) : NaN);

/** A dollar amount: $29, $12.50, -$3; "—" when it is not a number. Text is converted. */
export function formatUsd(value: unknown): string {
  const n = asNumber(value);
  if (!Number.isFinite(n)) return "—";
  // Rounded to the cent first: a value that rounds to whole dollars is written
  // without decimals (12.999 is $13), and one that rounds to nothing has no sign.
  const cents = Math.round(Math.abs(n) * 100);
  const text = cents % 100 === 0 ? String(cents / 100) : (cents / 100).toFixed(2);
  return `${n < 0 && cents > 0 ? "-" : ""}$${text}`;
}

const WHOLE = new Intl.NumberFormat("en-US", { maximumFractionDigits: 0 });
const CENTS = new Intl.NumberFormat("en-US", { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** Cents as dollars: 120000 → $1,200, 1250 → $12.50. */
export function formatCents(minor: number): string {
  if (!Number.isFinite(minor)) return "—";
  const dollars = Math.abs(minor) / 100;
  const text = Number.isInteger(dollars) ? WHOLE.format(dollars) : CENTS.format(dollars);
  return `${minor < 0 ? "-" : ""}$${text}`;
}

/** A balance amount, always with two decimals: $25.00, -$3.00. */
export function formatBalanceAmount(value: number): string {
  if (!Number.isFinite(value)) return "—";
  // A value that rounds to zero cents is written without a sign.
  const cents = Math.round(Math.abs(value) * 100);
  return `${value < 0 && cents > 0 ? "-" : ""}$${(cents / 100).toFixed(2)}`;
}

function readTime(time: unknown): Date | null {
  if (typeof time !== "string" && typeof time !== "number") return null;
  if (typeof time === "string" && time.trim() === "") return null;
  const date = new Date(time);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A billing date in local time (or the zone given): March 5, 2026; "—" when absent or unreadable. */
export function formatBillingDate(time: unknown, timeZone?: string): string {
  const date = readTime(time);
  return date ? new Intl.DateTimeFormat("en-US", { month: "long", day: "numeric", year: "numeric", timeZone }).format(date) : "—";
}

const RESET_DATE = new Intl.DateTimeFormat("en-US", { month: "short", day: "numeric", timeZone: "UTC" });

/** When included credit comes back, as a day in UTC: Apr 1. */
export function formatResetDate(date: Date): string {
  return Number.isNaN(date.getTime()) ? "—" : RESET_DATE.format(date);
}
