// Small helpers shared by the stand-in service's HTTP handlers.

export function sendJson(res, status, body, headers = {}) {
  const text = body === undefined ? "" : JSON.stringify(body);
  res.writeHead(status, {
    ...headers,
    ...(body === undefined ? {} : { "Content-Type": "application/json" }),
    "Content-Length": Buffer.byteLength(text),
  });
  res.end(text);
}

export function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

/** Parses a JSON body; undefined for an empty body, a SyntaxError for a broken one. */
export function parseJson(text) {
  if (text === "") return undefined;
  return JSON.parse(text);
}

const LOOPBACK = new Set(["127.0.0.1", "::1", "::ffff:127.0.0.1"]);

export function isLoopback(req) {
  return LOOPBACK.has(req.socket.remoteAddress ?? "");
}

const SECRET_KEY = /password|token|secret|credential|authorization|api[-_]?key/i;

/** A copy of a logged value with secrets replaced, so the request log never holds them. */
export function redact(value) {
  if (Array.isArray(value)) return value.map(redact);
  if (value && typeof value === "object") {
    return Object.fromEntries(
      Object.entries(value).map(([key, inner]) => [key, SECRET_KEY.test(key) ? "[redacted]" : redact(inner)]),
    );
  }
  return value;
}

export function readBodyBytes(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on("data", (chunk) => chunks.push(chunk));
    req.on("end", () => resolve(Buffer.concat(chunks)));
    req.on("error", reject);
  });
}

/** A table's own entry for a key from a request (a path id, a body field), else undefined. */
export function ownEntry(table, key) {
  return typeof key === "string" && table != null && Object.hasOwn(table, key) ? table[key] : undefined;
}
