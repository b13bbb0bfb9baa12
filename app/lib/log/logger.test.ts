import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { configureLogging, logger } from "./logger";
import type { OtlpLogRecord } from "./otlp";
import { configureTelemetry, logBatcher } from "./telemetry";

interface LogsBody {
  resourceLogs: Array<{
    resource: { attributes: Array<{ key: string; value: unknown }> };
    scopeLogs: Array<{ scope: { name: string }; logRecords: OtlpLogRecord[] }>;
  }>;
}

const settings = {
  service: "quillmere-web",
  version: "0.3.62",
  dataset: "prod",
  token: "ingest-token",
  endpoint: "https://ingest.test",
};

let fetchMock: ReturnType<typeof vi.fn>;

beforeEach(() => {
  vi.useFakeTimers({ now: 1_700_000_000_000 });
  localStorage.clear();
  fetchMock = vi.fn(async () => ({ ok: true }));
  vi.stubGlobal("fetch", fetchMock);
  for (const method of ["debug", "info", "warn", "error"] as const) vi.spyOn(console, method).mockImplementation(() => {});
});

afterEach(async () => {
  configureTelemetry(null);
  await vi.runOnlyPendingTimersAsync();
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function postedBodies(): LogsBody[] {
  return fetchMock.mock.calls.map((call) => JSON.parse((call[1] as RequestInit).body as string) as LogsBody);
}

describe("logger", () => {
  it("ships fifty records at once in one POST", async () => {
    configureTelemetry(settings);
    const log = logger.child({ module: "ws" });
    for (let i = 0; i < 50; i++) log.info({ i }, "line");
    await vi.advanceTimersByTimeAsync(0);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(fetchMock.mock.calls[0]![0]).toBe("https://ingest.test/v1/logs");
    const [body] = postedBodies();
    const scope = body!.resourceLogs[0]!.scopeLogs[0]!;
    expect(scope.scope.name).toBe("pino");
    expect(scope.logRecords).toHaveLength(50);
    expect(scope.logRecords[49]).toEqual({
      timeUnixNano: "1700000000000000000",
      severityNumber: 9,
      severityText: "INFO",
      body: { stringValue: "line" },
      attributes: [
        { key: "module", value: { stringValue: "ws" } },
        { key: "i", value: { intValue: "49" } },
      ],
    });
    expect(body!.resourceLogs[0]!.resource.attributes).toEqual([
      { key: "service.name", value: { stringValue: "quillmere-web" } },
      { key: "service.version", value: { stringValue: "0.3.62" } },
      { key: "deployment.environment", value: { stringValue: "prod" } },
    ]);
  });

  it("redacts secrets before they are printed, stored or shipped", async () => {
    configureTelemetry({ ...settings, endpoint: "https://unreachable.test" });
    fetchMock.mockRejectedValue(new TypeError("Failed to fetch"));
    const log = logger.child({ module: "auth" });
    log.warn({ password: "hunter2", sdp: "v=0", nested: { token: "t0k" } }, "signing in");
    log.warn({ err: new Error("GET https://svc.test/cb?code=c0de-in-error failed") }, "callback with otp=654321 at https://svc.test/x?token=url-t0k");
    await vi.advanceTimersByTimeAsync(5_000);
    const everything = [
      JSON.stringify(vi.mocked(console.warn).mock.calls),
      (fetchMock.mock.calls[0]![1] as RequestInit).body as string,
      localStorage.getItem("@otlp_log_buffer") ?? "",
    ];
    expect(everything[2]).not.toBe("");
    for (const text of everything) {
      expect(text).not.toContain("hunter2");
      expect(text).not.toContain("v=0");
      expect(text).not.toContain("t0k");
      expect(text).not.toContain("c0de-in-error");
      expect(text).not.toContain("654321");
    }
    expect(everything[1]).toContain("callback with otp=[redacted] at https://svc.test/x?token=[redacted]");
  });

  it("joins text parts, keeps errors with their stack and writes to the console", () => {
    const log = logger.child({ module: "UncaughtError" });
    const error = new Error("boom");
    log.error(error, "failed", "twice");
    expect(console.error).toHaveBeenCalledTimes(1);
    const line = vi.mocked(console.error).mock.calls[0]![0] as string;
    expect(line).toContain("[UncaughtError]");
    expect(line).toContain("failed twice");
    expect(line).toContain("err=Error: boom");
  });

  it("ships nothing while telemetry is off", async () => {
    logger.child({ module: "ws" }).info("hello");
    await vi.advanceTimersByTimeAsync(60_000);
    expect(fetchMock).not.toHaveBeenCalled();
    expect(logBatcher.queued).toBe(0);
  });

  it("lets module loggers made before configuration write through the new root", () => {
    const early = logger.child({ module: "early" });
    configureLogging({ development: false });
    early.debug("hidden");
    early.info("shown");
    expect(console.debug).not.toHaveBeenCalled();
    expect(console.info).toHaveBeenCalledTimes(1);
    configureLogging({ development: true });
    early.debug("now shown");
    expect(console.debug).toHaveBeenCalledTimes(1);
  });
});
