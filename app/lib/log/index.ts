export { logger, configureLogging, type Logger, type LogFields } from "./logger";
export { configureTelemetry, flushTelemetry, isTelemetryOn, type TelemetrySettings } from "./telemetry";
export { telemetrySettingsFromEnv } from "./telemetryEnv";
export { startTiming, withTiming, type TimingSpan, type TimingOptions } from "./timing";
