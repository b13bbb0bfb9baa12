// The service's sales contact, fixed when the pages are built (VITE_SALES_EMAIL).
export const DEFAULT_SALES_EMAIL = "sales@quillmere.com";

const configured = (import.meta.env?.VITE_SALES_EMAIL ?? "").trim();

/** A plain address only: the mail link is built from it, so nothing else may ride along. */
const ADDRESS = /^[^\s@?&#/:]+@[^\s@?&#/:]+\.[^\s@?&#/:]+$/;

export const SALES_EMAIL: string = ADDRESS.test(configured) ? configured : DEFAULT_SALES_EMAIL;

/** An e-mail to sales about the enterprise plan. */
export function enterpriseMailto(address: string = SALES_EMAIL): string {
  return `mailto:${address}?subject=Enterprise%20plan`;
}
