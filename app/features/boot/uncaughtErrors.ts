import { useEffect } from "react";
import { flushTelemetry, logger } from "../../lib/log";

const log = logger.child({ module: "UncaughtError" });

export type UncaughtErrorSource = "window" | "promise" | "boundary";

function asError(value: unknown): Error {
  if (value instanceof Error) return value;
  if (typeof value === "string") return new Error(value);
  try {
    return new Error(JSON.stringify(value) ?? String(value));
  } catch {
    return new Error(String(value));
  }
}

/**
 * Logs an error nothing else caught and ships the telemetry buffers at once:
 * the page may be about to be reloaded. The page is the path alone; reset and
 * invitation links carry tokens in their query.
 */
export function reportUncaughtError(source: UncaughtErrorSource, value: unknown): void {
  const error = asError(value);
  log.error(
    {
      source,
      page: window.location.pathname,
      error_name: error.name,
      error_message: error.message,
      stack: error.stack,
    },
    `uncaught ${source} error: ${error.message}`,
  );
  flushTelemetry().catch(() => {});
}

/** Reports every uncaught error and unhandled rejection of the window while mounted. */
export function useUncaughtErrorReporter(): void {
  useEffect(() => {
    const onError = (event: ErrorEvent) => reportUncaughtError("window", event.error ?? event.message);
    const onRejection = (event: PromiseRejectionEvent) => reportUncaughtError("promise", event.reason);
    window.addEventListener("error", onError);
    window.addEventListener("unhandledrejection", onRejection);
    return () => {
      window.removeEventListener("error", onError);
      window.removeEventListener("unhandledrejection", onRejection);
    };
  }, []);
}
