// Secrets and message contents are stripped from log records and span
// attributes before they reach the console, local storage or the telemetry
// endpoint:
// - a field whose key names a secret is replaced whole (case-insensitively);
// - text anywhere (field values, the record's message, error messages) loses
//   call signalling (session descriptions, ICE candidates), bearer tokens
//   ("Bearer …"), cookie headers and the values of secret parameters
//   ("?token=…", "sig=…", "code=…", "\"password\":\"…\"");
// - an ICE server's user name goes with its credential;
// - a filed business detail loses its value, an uploaded file its content.

export const REDACTED = "[redacted]";

// A key containing one of these is a credential or call signalling
// (access_token, newPassword, client_secret, X-Amz-Signature, session_id,
// Set-Cookie, localSdp, ice_candidate ...).
const SECRET_KEY_PARTS = ["token", "password", "authorization", "secret", "credential", "signature", "session", "cookie", "sdp", "candidate"];

// Keys matched whole: one-time codes and PINs, signed-address signatures
// ("sig"), the contents of messages, notes, questions, answers and voice, and
// the identifiers a business files with regulators and carriers.
const SECRET_KEYS = new Set(["code", "otp", "pin", "sig", "body", "text", "content", "html", "transcript", "audio", "tax_id", "registration_number"]);

// Codes that are not secrets ("…_code" keys are otherwise one-time codes:
// verification_code, auth_code): kept, because failures are read by them.
const PUBLIC_CODE_KEYS = new Set(["status_code", "country_code", "error_code", "close_code", "currency_code", "language_code"]);

const MAX_DEPTH = 8;

export function isSecretKey(key: string): boolean {
  const lower = key.toLowerCase();
  if (SECRET_KEYS.has(lower) || SECRET_KEY_PARTS.some((part) => lower.includes(part))) return true;
  // api_key, apiKey, X-Api-Key.
  if (lower.replace(/[-_.\s]/g, "").includes("apikey")) return true;
  // "…_code" and its camel-case form ("verificationCode").
  const snake = key.replace(/([a-z0-9])([A-Z])/g, "$1_$2").toLowerCase();
  if (snake.endsWith("_code")) return !PUBLIC_CODE_KEYS.has(snake.slice(snake.lastIndexOf(".") + 1));
  return false;
}

// Where a session description or an ICE candidate begins in a text; from
// there to the end nothing is kept (its lines carry ice-pwd, fingerprints
// and addresses).
const SIGNALLING_START = /(?:^|[\s"'=:])(?:v=0\r?\n|a=(?:ice-ufrag|ice-pwd|fingerprint|candidate|crypto):|candidate:\S+ \d+ (?:udp|tcp) )/i;

// name=value after the start of a URL's query or fragment, an & or ;, or
// anywhere as a word ("token=abc" in a message); and "name": "value" as JSON
// writes it. The name decides (isSecretKey); the value is replaced.
const PAIR = /([?&#;]|\b)([A-Za-z][\w.-]*)=([^&#;\s"'<>]*)/g;
const JSON_PAIR = /"([A-Za-z][\w.-]*)"\s*:\s*("(?:[^"\\]|\\.)*"|[^,}\]\s]+)/g;
// A password in a URL's user part: scheme://user:password@host
const URL_USER_PASSWORD = /\b([a-z][a-z0-9+.-]*:\/\/[^\s:/@]+):[^\s/@]+@/gi;
// A bearer token anywhere ("Authorization: Bearer eyJ…", "sent Bearer abc").
const BEARER = /\b(Bearer)\s+[A-Za-z0-9\-._~+/]+=*/gi;
// A cookie header written out: every pair after it is the cookie's.
const COOKIE_HEADER = /\b((?:set-)?cookie\s*:\s*)[^\r\n]+/gi;

/** Text with its signalling and the values of secret parameters replaced. */
export function redactText(text: string): string {
  let out = text;
  const signalling = SIGNALLING_START.exec(out);
  if (signalling) {
    const start = signalling.index + (/^[\s"'=:]/.test(signalling[0]) ? 1 : 0);
    out = out.slice(0, start) + REDACTED;
  }
  out = out.replace(BEARER, `$1 ${REDACTED}`);
  if (!out.includes("=") && !out.includes(":")) return out;
  out = out.replace(COOKIE_HEADER, `$1${REDACTED}`);
  out = out.replace(PAIR, (whole, lead: string, name: string, value: string) =>
    value !== "" && value !== REDACTED && isSecretKey(name) ? `${lead}${name}=${REDACTED}` : whole,
  );
  out = out.replace(JSON_PAIR, (whole, name: string) => (isSecretKey(name) ? `"${name}":"${REDACTED}"` : whole));
  out = out.replace(URL_USER_PASSWORD, `$1:${REDACTED}@`);
  return out;
}

// Returns a copy of `fields` with every secret value replaced, however deep.
// Dates are kept; errors are kept as they are unless their message or stack
// carries a secret, in which case a redacted copy stands in (errors are
// written as name, message and stack only, never with other properties).
export function redactFields(fields: Record<string, unknown>): Record<string, unknown> {
  return redactObject(fields, new WeakSet(), 0);
}

// An ICE server ({urls, username, credential}): its user name is half of the
// TURN credential.
const isIceServer = (value: object): boolean => "urls" in value && ("username" in value || "credential" in value);

// A business detail filed for a regulator ({field, value}): its value may be
// a tax or company number. An uploaded file ({mime_type, data}): its content.
const isFact = (value: object): boolean => "field" in value && "value" in value;
const isUpload = (value: object): boolean => "mime_type" in value && "data" in value;

function redactObject(value: object, seen: WeakSet<object>, depth: number): Record<string, unknown> {
  seen.add(value);
  const iceServer = isIceServer(value);
  const fact = isFact(value);
  const upload = isUpload(value);
  const out: Record<string, unknown> = {};
  for (const [key, inner] of Object.entries(value)) {
    const secret = isSecretKey(key) || (iceServer && key.toLowerCase() === "username") || (fact && key === "value") || (upload && key === "data");
    out[key] = secret && inner !== undefined && inner !== null ? REDACTED : redactValue(inner, seen, depth + 1);
  }
  seen.delete(value);
  return out;
}

function redactValue(value: unknown, seen: WeakSet<object>, depth: number): unknown {
  if (typeof value === "string") return redactText(value);
  if (value === null || typeof value !== "object") return value;
  if (value instanceof Error) return redactError(value);
  if (value instanceof Date) return value;
  if (seen.has(value)) return "[circular]";
  if (depth > MAX_DEPTH) return "[too deep]";
  if (Array.isArray(value)) {
    seen.add(value);
    const out = value.map((item) => redactValue(item, seen, depth + 1));
    seen.delete(value);
    return out;
  }
  return redactObject(value, seen, depth);
}

function redactError(error: Error): Error {
  const message = redactText(error.message);
  const stack = typeof error.stack === "string" ? redactText(error.stack) : error.stack;
  if (message === error.message && stack === error.stack) return error;
  const copy = Object.create(Object.getPrototypeOf(error) as object) as Error;
  Object.defineProperties(copy, {
    name: { value: error.name, writable: true, configurable: true },
    message: { value: message, writable: true, configurable: true },
    stack: { value: stack, writable: true, configurable: true },
  });
  return copy;
}
