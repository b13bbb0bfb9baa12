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

const LOOPBACK_HOSTS = new Set(["localhost", "[::1]"]);

/** 127.0.0.0/8, ::1 and localhost: addresses that never leave this computer. */
function isLoopbackHost(hostname: string): boolean {
  if (LOOPBACK_HOSTS.has(hostname)) return true;
  const parts = hostname.split(".");
  return parts.length === 4 && parts[0] === "127" && parts.every((p) => /^\d{1,3}$/.test(p) && Number(p) <= 255);
}

/**
 * The address an approval sends the browser to, when it is safe to open:
 * https, or plain http only to this computer (a desktop app listening on
 * loopback). The address carries the approval code, so it never travels in
 * clear over a network; any other scheme could start another program.
 */
export function safeRedirectUrl(url: string | null | undefined): string | null {
  if (typeof url !== "string") return null;
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    return null;
  }
  if (parsed.protocol === "https:") return parsed.href;
  if (parsed.protocol === "http:" && isLoopbackHost(parsed.hostname)) return parsed.href;
  return null;
}
