// The "Balance added" notice after a top-up. The payment provider sends the
// window back with `balance_added` and `checkout` in the query; anyone can
// craft such a link, so the notice shows only when this tab itself started a
// top-up of that amount (the mark the top-up leaves in session storage).

export const BALANCE_ADDED_PARAM = "balance_added";
export const CHECKOUT_PARAM = "checkout";
export const TOP_UP_MARK_KEY = "quillmere-top-up-started";

const AMOUNT = /^\d+\.\d\d$/;

/** The amount as the top-up return writes it (digits, a point, two digits), or null. */
export function balanceAddedAmount(search: string): string | null {
  const value = new URLSearchParams(search).get(BALANCE_ADDED_PARAM);
  return value !== null && AMOUNT.test(value) ? value : null;
}

/** The amount a top-up is written as: "25" → "25.00". Null for anything that is not an amount. */
export function topUpAmountText(amount: number): string | null {
  return Number.isFinite(amount) && amount > 0 ? amount.toFixed(2) : null;
}

function sessionStorageOrNull(): Storage | null {
  try {
    return typeof window === "undefined" ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

/** Called by the top-up just before the window goes to checkout. */
export function markTopUpStarted(amount: number, storage: Storage | null = sessionStorageOrNull()): void {
  const text = topUpAmountText(amount);
  if (!text || !storage) return;
  try {
    storage.setItem(TOP_UP_MARK_KEY, text);
  } catch {
    // storage full or refused: the notice will not show, nothing else changes
  }
}

/** Whether this tab started a top-up of this amount. */
export function topUpMarkMatches(amount: string, storage: Storage | null = sessionStorageOrNull()): boolean {
  try {
    return storage?.getItem(TOP_UP_MARK_KEY) === amount;
  } catch {
    return false;
  }
}

/** The top-up's notice has been seen (or refused): its mark goes. */
export function clearTopUpMark(storage: Storage | null = sessionStorageOrNull()): void {
  try {
    storage?.removeItem(TOP_UP_MARK_KEY);
  } catch {
    // nothing stored, nothing to clear
  }
}

/** The query without the top-up's keys, other keys kept in their order. */
export function withoutBalanceKeys(search: string): string {
  const params = new URLSearchParams(search);
  params.delete(BALANCE_ADDED_PARAM);
  params.delete(CHECKOUT_PARAM);
  const rest = params.toString();
  return rest ? `?${rest}` : "";
}

/** Whether the query carries any of the top-up's keys. */
export function hasBalanceKeys(search: string): boolean {
  const params = new URLSearchParams(search);
  return params.has(BALANCE_ADDED_PARAM) || params.has(CHECKOUT_PARAM);
}
