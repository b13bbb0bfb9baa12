// The console form of a record: one readable line, nested objects after it.

const CYAN = "\u001b[36m";
const DIM = "\u001b[2m";
const RESET = "\u001b[0m";

const NOT_REPEATED = new Set(["level", "time", "msg", "module"]);

function isErrorLike(value: unknown): value is { name: string; message: string } {
  return (
    value instanceof Error ||
    (typeof value === "object" &&
      value !== null &&
      typeof (value as { name?: unknown }).name === "string" &&
      typeof (value as { message?: unknown }).message === "string")
  );
}

function simpleText(value: unknown): string | null {
  if (isErrorLike(value)) return `${value.name}: ${value.message}`;
  if (typeof value === "string") return value === "" || /[\s="]/.test(value) ? JSON.stringify(value) : value;
  if (typeof value === "number" || typeof value === "boolean" || typeof value === "bigint" || value === null) {
    return String(value);
  }
  return null;
}

export function formatConsoleArgs(module: string, message: string, fields: Record<string, unknown>): unknown[] {
  const pairs: string[] = [];
  const nested: Record<string, unknown> = {};
  let hasNested = false;
  for (const [key, value] of Object.entries(fields)) {
    if (NOT_REPEATED.has(key) || value === undefined) continue;
    const text = simpleText(value);
    if (text !== null) {
      pairs.push(`${key}=${text}`);
    } else {
      nested[key] = value;
      hasNested = true;
    }
  }
  let line = `[web_client] ${CYAN}${`[${module}]`.padEnd(20)}${RESET} ${message}`;
  if (pairs.length > 0) line += ` ${DIM}${pairs.join(" ")}${RESET}`;
  if (!hasNested) return [line];
  // A '%' would make the console read the next argument as a substitution.
  if (line.includes("%")) return [`${line} ${safeJson(nested)}`];
  return [line, nested];
}

function safeJson(value: unknown): string {
  try {
    return JSON.stringify(value) ?? "";
  } catch {
    return "[unserialisable]";
  }
}

type ConsoleMethod = "debug" | "info" | "warn" | "error";

export function consoleMethodFor(level: string): ConsoleMethod {
  switch (level) {
    case "trace":
    case "debug":
      return "debug";
    case "warn":
      return "warn";
    case "error":
    case "fatal":
      return "error";
    default:
      return "info";
  }
}
