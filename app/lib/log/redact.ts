// Secrets and message contents are stripped from log fields and span
// attributes before they reach the console, local storage or the telemetry
// endpoint. Matching is by key name, case-insensitively.

export const REDACTED = "[redacted]";

// A key containing one of these is a credential or call signalling
// (access_token, newPassword, client_secret, localSdp, ice_candidate ...).
const SECRET_KEY_PARTS = ["token", "password", "authorization", "secret", "credential", "sdp", "candidate"];

// Keys matched whole: one-time codes and the contents of messages,
// notes, questions, answers and voice.
const SECRET_KEYS = new Set(["code", "body", "text", "content", "html", "transcript", "audio"]);

const MAX_DEPTH = 8;

export function isSecretKey(key: string): boolean {
  const lower = key.toLowerCase();
  return SECRET_KEYS.has(lower) || SECRET_KEY_PARTS.some((part) => lower.includes(part));
}

// Returns a copy of `fields` with every secret value replaced, however deep.
// Errors and dates are kept as they are: errors are later written as name,
// message and stack only, never with their other properties.
export function redactFields(fields: Record<string, unknown>): Record<string, unknown> {
  return redactObject(fields, new WeakSet(), 0);
}

function redactObject(value: object, seen: WeakSet<object>, depth: number): Record<string, unknown> {
  seen.add(value);
  const out: Record<string, unknown> = {};
  for (const [key, inner] of Object.entries(value)) {
    out[key] = isSecretKey(key) && inner !== undefined && inner !== null ? REDACTED : redactValue(inner, seen, depth + 1);
  }
  seen.delete(value);
  return out;
}

function redactValue(value: unknown, seen: WeakSet<object>, depth: number): unknown {
  if (value === null || typeof value !== "object") return value;
  if (value instanceof Error || value instanceof Date) return value;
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
