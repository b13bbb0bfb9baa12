// The pages' structured logger: pino's browser build, one child per module.
// Every record is redacted, printed in the console form and, while
// telemetry is on, queued for shipping as an OTLP log record.
import pino from "pino/browser.js";
import { consoleMethodFor, formatConsoleArgs } from "./consoleFormat";
import { toOtlpLogRecord } from "./otlp";
import { redactFields, redactText } from "./redact";
import { isTelemetryOn, logBatcher } from "./telemetry";

export type LogFields = Record<string, unknown>;

export interface LogFn {
  (message: string, ...rest: unknown[]): void;
  (fields: LogFields | Error, message?: string, ...rest: unknown[]): void;
}

export interface Logger {
  debug: LogFn;
  info: LogFn;
  warn: LogFn;
  error: LogFn;
  fatal: LogFn;
  child(bindings: LogFields): Logger;
}

type PinoLogger = ReturnType<typeof pino>;
type Level = "debug" | "info" | "warn" | "error" | "fatal";

interface LogEvent {
  ts: number;
  messages: unknown[];
  bindings: LogFields[];
  level: { label: string };
}

export interface LoggingOptions {
  development: boolean;
}

const noop = () => {};

function createRoot(options: LoggingOptions): PinoLogger {
  return pino({
    level: options.development ? "debug" : "info",
    browser: {
      // pino's own console writing is replaced by the console form below.
      write: { trace: noop, debug: noop, info: noop, warn: noop, error: noop, fatal: noop },
      // Keep errors as errors: their stack is written out later.
      serialize: ["!stdSerializers.err"],
      transmit: { send: (_level, event) => dispatch(event as unknown as LogEvent) },
    },
  });
}

// VITE_LOG_LEVEL "debug" keeps debug records in a production build (for diagnosing a build).
let root = createRoot({ development: import.meta.env?.DEV === true || import.meta.env?.VITE_LOG_LEVEL === "debug" });
let rootGeneration = 0;

// Replaces the root; module loggers made earlier write through the new one.
export function configureLogging(options: LoggingOptions): void {
  root = createRoot(options);
  rootGeneration += 1;
}

function dispatch(event: LogEvent): void {
  const fields: LogFields = {};
  for (const bindings of event.bindings) Object.assign(fields, bindings);
  const text: string[] = [];
  for (const part of event.messages) {
    if (part instanceof Error) fields.err = part;
    else if (typeof part === "object" && part !== null) Object.assign(fields, part);
    else if (part !== undefined) text.push(String(part));
  }
  const safe = redactFields(fields);
  const message = redactText(text.join(" "));
  const module = typeof safe.module === "string" ? safe.module : "app";
  const level = event.level.label;
  const method = consoleMethodFor(level);
  globalThis.console[method](...formatConsoleArgs(module, message, safe));
  if (isTelemetryOn()) logBatcher.push(toOtlpLogRecord(level, event.ts, message, safe));
}

class ModuleLogger implements Logger {
  private target: PinoLogger | null = null;
  private generation = -1;

  constructor(private readonly chain: readonly LogFields[]) {}

  private current(): PinoLogger {
    if (this.target === null || this.generation !== rootGeneration) {
      this.target = this.chain.reduce<PinoLogger>((parent, bindings) => parent.child({ ...bindings }), root);
      this.generation = rootGeneration;
    }
    return this.target;
  }

  private write(level: Level, args: unknown[]): void {
    (this.current()[level] as (...a: unknown[]) => void)(...args);
  }

  debug: LogFn = (...args: unknown[]) => this.write("debug", args);
  info: LogFn = (...args: unknown[]) => this.write("info", args);
  warn: LogFn = (...args: unknown[]) => this.write("warn", args);
  error: LogFn = (...args: unknown[]) => this.write("error", args);
  fatal: LogFn = (...args: unknown[]) => this.write("fatal", args);

  child(bindings: LogFields): Logger {
    return new ModuleLogger([...this.chain, bindings]);
  }
}

export const logger: Logger = new ModuleLogger([]);
