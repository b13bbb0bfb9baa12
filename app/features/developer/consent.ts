const CONSENT_PATH = "/oauth/consent";

// Only used to parse a relative text; never requested.
const DUMMY_BASE = "http://consent.invalid";

/**
 * The consent page's path with its query when `next` names exactly that page,
 * else null. Sign-in follows `next` only through this, so a crafted link
 * cannot send a freshly signed-in user anywhere else.
 */
export function safeConsentPath(next: string | null | undefined): string | null {
  if (typeof next !== "string" || !next.startsWith(CONSENT_PATH)) return null;
  let url: URL;
  try {
    url = new URL(next, DUMMY_BASE);
  } catch {
    return null;
  }
  if (url.origin !== DUMMY_BASE || url.pathname !== CONSENT_PATH) return null;
  return url.pathname + url.search;
}
