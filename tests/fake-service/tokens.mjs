// Sign-in tokens of the stand-in: three dot-separated base64url parts like
// a signed web token, whose middle names the user (`sub`) and the session
// (`session_id`). The last part is random: the stand-in checks tokens by
// the list of those it issued, never by a signature.
import { randomBytes } from "node:crypto";

const part = (value) => Buffer.from(JSON.stringify(value)).toString("base64url");

export function mintToken({ userId, sessionId }) {
  const header = part({ alg: "HS256", typ: "JWT" });
  const claims = part({ sub: userId, session_id: sessionId, iat: Math.floor(Date.now() / 1000) });
  return `${header}.${claims}.${randomBytes(24).toString("base64url")}`;
}

/** The claims of a token this stand-in minted, or null. */
export function tokenClaims(token) {
  const parts = typeof token === "string" ? token.split(".") : [];
  if (parts.length !== 3) return null;
  try {
    const claims = JSON.parse(Buffer.from(parts[1], "base64url").toString("utf8"));
    return claims && typeof claims === "object" ? claims : null;
  } catch {
    return null;
  }
}
