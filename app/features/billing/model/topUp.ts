// The top-up dialog's amount.

export const QUICK_AMOUNTS = [10, 25, 50, 100] as const;
export const TOP_UP_MIN = 5;
export const TOP_UP_MAX = 500;
export const TOP_UP_START = "25";
export const TOP_UP_RANGE_TEXT = "Enter an amount between $5 and $500.";

/** The typed amount when it is a finite number from 5 to 500, else null. */
export function topUpAmount(typed: string): number | null {
  if (typed.trim() === "") return null;
  const n = Number(typed);
  return Number.isFinite(n) && n >= TOP_UP_MIN && n <= TOP_UP_MAX ? n : null;
}

/** The red message under the field: only for a non-empty amount that is not valid. */
export function topUpProblem(typed: string): string | null {
  return typed.trim() !== "" && topUpAmount(typed) === null ? TOP_UP_RANGE_TEXT : null;
}
