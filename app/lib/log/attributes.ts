// Conversion of field values to OTLP attribute values.

export type AnyValue =
  | { stringValue: string }
  | { boolValue: boolean }
  | { intValue: string }
  | { doubleValue: number };

export interface KeyValue {
  key: string;
  value: AnyValue;
}

// "Name: message" followed by the stack; engines whose stack already starts
// with that line get the stack alone.
export function errorText(error: Error): string {
  const head = `${error.name}: ${error.message}`;
  const stack = error.stack;
  if (!stack) return head;
  return stack.startsWith(head) ? stack : `${head}\n${stack}`;
}

export function toAnyValue(value: unknown): AnyValue {
  if (typeof value === "string") return { stringValue: value };
  if (typeof value === "boolean") return { boolValue: value };
  if (typeof value === "number" && Number.isFinite(value)) {
    return Number.isInteger(value) ? { intValue: BigInt(value).toString() } : { doubleValue: value };
  }
  if (value instanceof Error) return { stringValue: errorText(value) };
  return { stringValue: jsonText(value) };
}

function jsonText(value: unknown): string {
  try {
    const text = JSON.stringify(value, (_key, inner: unknown) => (inner instanceof Error ? errorText(inner) : inner));
    if (typeof text === "string") return text;
  } catch {
    // cycles and bigints cannot be serialised; the type tag stands in
  }
  return Object.prototype.toString.call(value);
}

export function toAttributes(fields: Record<string, unknown>): KeyValue[] {
  const out: KeyValue[] = [];
  for (const [key, value] of Object.entries(fields)) {
    if (value !== undefined) out.push({ key, value: toAnyValue(value) });
  }
  return out;
}
