// The current session's id, read from the stored sign-in token: three
// dot-separated parts whose middle, base64url-decoded, is a JSON object with
// the user id in `sub` and the session id in `session_id`.

function decodeBase64Url(text: string): string | null {
  if (!/^[A-Za-z0-9_-]+$/.test(text)) return null;
  const padded = text.replace(/-/g, "+").replace(/_/g, "/") + "=".repeat((4 - (text.length % 4)) % 4);
  try {
    const binary = atob(padded);
    return new TextDecoder("utf-8", { fatal: true }).decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
  } catch {
    return null;
  }
}

/** The session id the token names; null for anything else. Never throws. */
export function sessionIdFromToken(token: string | null | undefined): string | null {
  if (typeof token !== "string") return null;
  const parts = token.split(".");
  if (parts.length !== 3) return null;
  const json = decodeBase64Url(parts[1]!);
  if (json === null) return null;
  let claims: unknown;
  try {
    claims = JSON.parse(json);
  } catch {
    return null;
  }
  if (typeof claims !== "object" || claims === null) return null;
  const { sub, session_id: sessionId } = claims as Record<string, unknown>;
  if (typeof sub !== "string" || typeof sessionId !== "string" || sessionId === "") return null;
  return sessionId;
}
