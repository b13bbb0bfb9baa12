/** A record as the service returns it: at least a text `id`. */
export interface ServiceRecord {
  id: string;
  [field: string]: unknown;
}

export function isServiceRecord(value: unknown): value is ServiceRecord {
  return typeof value === "object" && value !== null && typeof (value as { id?: unknown }).id === "string" && (value as { id: string }).id !== "";
}

/** Milliseconds of a service time (ISO text or milliseconds), or null when unreadable. */
export function serviceTime(value: unknown): number | null {
  if (typeof value === "number" && Number.isFinite(value)) return value;
  if (typeof value === "string" && value !== "") {
    const ms = Date.parse(value);
    return Number.isNaN(ms) ? null : ms;
  }
  return null;
}

export function textOrNull(value: unknown): string | null {
  return typeof value === "string" ? value : null;
}

export function jsonText(value: unknown): string | null {
  return value === undefined || value === null ? null : JSON.stringify(value);
}
