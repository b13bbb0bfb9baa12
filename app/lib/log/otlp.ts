// OTLP JSON shapes of log records, spans and the envelopes they travel in.
import { toAttributes, type KeyValue } from "./attributes";

export interface OtlpLogRecord {
  timeUnixNano: string;
  severityNumber: number;
  severityText: string;
  body: { stringValue: string };
  attributes: KeyValue[];
}

export interface OtlpSpan {
  traceId: string;
  spanId: string;
  parentSpanId?: string;
  name: string;
  kind: 1;
  startTimeUnixNano: string;
  endTimeUnixNano: string;
  attributes: KeyValue[];
  status: { code: 0 } | { code: 2; message: string };
}

export interface OtlpResource {
  attributes: KeyValue[];
}

export interface ResourceSettings {
  service: string;
  version: string;
  dataset: string;
}

const SEVERITY: Record<string, number> = { trace: 1, debug: 5, info: 9, warn: 13, error: 17, fatal: 21 };

export function severityNumber(level: string): number {
  return SEVERITY[level] ?? SEVERITY.info!;
}

export function toOtlpLogRecord(
  level: string,
  timeMs: number,
  text: string,
  fields: Record<string, unknown>,
): OtlpLogRecord {
  return {
    timeUnixNano: `${Math.trunc(timeMs)}000000`,
    severityNumber: severityNumber(level),
    severityText: level.toUpperCase(),
    body: { stringValue: text },
    attributes: toAttributes(fields),
  };
}

// Milliseconds (possibly fractional) as nanoseconds: the whole milliseconds
// followed by six digits of the fraction.
export function unixNanoFromMs(ms: number): string {
  const whole = Math.floor(ms);
  const fraction = Math.min(999_999, Math.round((ms - whole) * 1_000_000));
  return `${whole}${String(fraction).padStart(6, "0")}`;
}

export function otlpResource(settings: ResourceSettings): OtlpResource {
  return {
    attributes: toAttributes({
      "service.name": settings.service,
      "service.version": settings.version,
      "deployment.environment": settings.dataset,
    }),
  };
}

export function logsEnvelope(resource: OtlpResource, logRecords: OtlpLogRecord[]) {
  return { resourceLogs: [{ resource, scopeLogs: [{ scope: { name: "pino" }, logRecords }] }] };
}

export function tracesEnvelope(resource: OtlpResource, spans: OtlpSpan[]) {
  return { resourceSpans: [{ resource, scopeSpans: [{ scope: { name: "quillmere.timing" }, spans }] }] };
}
