// Build-time telemetry settings. The dataset and the ingest endpoint have
// defaults; the ingest token has none, so a build without a token ships no
// telemetry.
import { APP_VERSION } from "../api/build-settings";
import type { TelemetrySettings } from "./telemetry";

export const TELEMETRY_SERVICE = "quillmere-web";
export const DEFAULT_TELEMETRY_DATASET = "prod";
/** The observability service's OTLP/HTTP ingest endpoint. */
export const DEFAULT_TELEMETRY_ENDPOINT = "https://ingress.eu-west-1.aws.dash0.com";

export function telemetrySettingsFromEnv(env: Record<string, unknown> = import.meta.env): TelemetrySettings {
  const text = (key: string) => (typeof env[key] === "string" ? (env[key] as string).trim() : "");
  return {
    service: TELEMETRY_SERVICE,
    version: APP_VERSION,
    dataset: text("VITE_TELEMETRY_DATASET") || DEFAULT_TELEMETRY_DATASET,
    token: text("VITE_TELEMETRY_TOKEN"),
    endpoint: text("VITE_TELEMETRY_ENDPOINT") || DEFAULT_TELEMETRY_ENDPOINT,
  };
}
