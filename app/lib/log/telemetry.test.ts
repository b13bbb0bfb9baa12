import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { logger } from "./logger";
import { configureTelemetry, flushTelemetry, isTelemetryOn } from "./telemetry";
import { DEFAULT_TELEMETRY_ENDPOINT, telemetrySettingsFromEnv } from "./telemetryEnv";
import { startTiming } from "./timing";

const settings = { service: "quillmere-web", version: "0.3.62", dataset: "prod", token: "tok", endpoint: "https://ingest.test" };

let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  vi.useFakeTimers();
  fetchMock = vi.fn(async () => ({ ok: true }));
  vi.stubGlobal("fetch", fetchMock);
  for (const method of ["debug", "info", "warn", "error"] as const) vi.spyOn(console, method).mockImplementation(() => {});
});
afterEach(() => {
  configureTelemetry(null);
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("telemetry", () => {
  it.each([
    ["all set", settings, true],
    ["no token", { ...settings, token: "" }, false],
    ["no dataset", { ...settings, dataset: "" }, false],
    ["no endpoint", { ...settings, endpoint: "" }, false],
  ])("is on only with token, dataset and endpoint: %s", (_name, given, on) => {
    configureTelemetry(given);
    expect(isTelemetryOn()).toBe(on);
  });

  it.each([
    ["nothing set: no token, so off", {}, { dataset: "prod", token: "", endpoint: DEFAULT_TELEMETRY_ENDPOINT }, false],
    ["only the token: on, with the default dataset and endpoint", { VITE_TELEMETRY_TOKEN: " tok " }, { dataset: "prod", token: "tok", endpoint: DEFAULT_TELEMETRY_ENDPOINT }, true],
    [
      "everything set",
      { VITE_TELEMETRY_TOKEN: "tok", VITE_TELEMETRY_DATASET: "staging", VITE_TELEMETRY_ENDPOINT: "https://ingest.test" },
      { dataset: "staging", token: "tok", endpoint: "https://ingest.test" },
      true,
    ],
    ["empty texts count as unset", { VITE_TELEMETRY_DATASET: " ", VITE_TELEMETRY_ENDPOINT: "" }, { dataset: "prod", token: "", endpoint: DEFAULT_TELEMETRY_ENDPOINT }, false],
  ])("reads its settings from the build's environment: %s", (_name, env, expected, on) => {
    const read = telemetrySettingsFromEnv(env);
    expect(read).toEqual({ service: "quillmere-web", version: settings.version, ...expected });
    configureTelemetry(read);
    expect(isTelemetryOn()).toBe(on);
  });

  it("flushTelemetry sends queued records and spans at once", async () => {
    configureTelemetry(settings);
    logger.child({ module: "UncaughtError" }).error("Uncaught error");
    startTiming("boot").end();
    await flushTelemetry();
    const urls = fetchMock.mock.calls.map((call) => call[0]).sort();
    expect(urls).toEqual(["https://ingest.test/v1/logs", "https://ingest.test/v1/traces"]);
    const traces = JSON.parse((fetchMock.mock.calls.find((c) => c[0] === "https://ingest.test/v1/traces")![1] as RequestInit).body as string);
    expect(traces.resourceSpans[0].scopeSpans[0].scope).toEqual({ name: "quillmere.timing" });
    expect(traces.resourceSpans[0].scopeSpans[0].spans[0].name).toBe("boot");
  });

  it("queues no spans while off", async () => {
    startTiming("quiet").end();
    configureTelemetry(settings);
    await flushTelemetry();
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
