// Telemetry settings and the two shipping queues (log records and spans).
import { OtlpBatcher, type IngestTarget } from "./batcher";
import { logsEnvelope, otlpResource, tracesEnvelope, type OtlpLogRecord, type OtlpSpan } from "./otlp";

export interface TelemetrySettings {
  service: string;
  version: string;
  dataset: string;
  token: string;
  endpoint?: string;
}

let settings: TelemetrySettings | null = null;

export function configureTelemetry(next: TelemetrySettings | null): void {
  settings = next;
}

// On only with a token and a dataset, and somewhere to send to.
export function isTelemetryOn(): boolean {
  return Boolean(settings?.token && settings.dataset && settings.endpoint);
}

function target(): IngestTarget | null {
  if (!isTelemetryOn() || !settings) return null;
  return { endpoint: settings.endpoint!, token: settings.token, dataset: settings.dataset };
}

function resource() {
  return otlpResource(settings ?? { service: "", version: "", dataset: "" });
}

export const logBatcher = new OtlpBatcher<OtlpLogRecord>({
  path: "/v1/logs",
  storageKey: "@otlp_log_buffer",
  target,
  buildBody: (records) => logsEnvelope(resource(), records),
});

export const spanBatcher = new OtlpBatcher<OtlpSpan>({
  path: "/v1/traces",
  storageKey: "@otlp_span_buffer",
  target,
  buildBody: (spans) => tracesEnvelope(resource(), spans),
});

export async function flushTelemetry(): Promise<void> {
  await Promise.all([logBatcher.flush(), spanBatcher.flush()]);
}
