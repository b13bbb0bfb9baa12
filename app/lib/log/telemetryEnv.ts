// Build-time telemetry settings. All three variables are empty unless the
// build sets them, so a build without them ships no telemetry.
import { APP_VERSION } from "../api/build-settings";
import type { TelemetrySettings } from "./telemetry";

export const TELEMETRY_SERVICE = "quillmere-web";

export function telemetrySettingsFromEnv(env: Record<string, unknown> = import.meta.env): TelemetrySettings {
  const text = (key: string) => (typeof env[key] === "string" ? (env[key] as string).trim() : "");
  return {
    service: TELEMETRY_SERVICE,
    version: APP_VERSION,
    dataset: text("VITE_TELEMETRY_DATASET"),
    token: text("VITE_TELEMETRY_TOKEN"),
    endpoint: text("VITE_TELEMETRY_ENDPOINT"),
  };
}
