// Timing spans: a named operation with a start, an end and an outcome,
// nested under an open parent and cut off at a deadline.
import { toAttributes } from "./attributes";
import { randomHex } from "./ids";
import { logger } from "./logger";
import { unixNanoFromMs, type OtlpSpan } from "./otlp";
import { redactFields } from "./redact";
import { isTelemetryOn, spanBatcher } from "./telemetry";

export const DEFAULT_DEADLINE_MS = 60_000;

export type SpanAttributes = Record<string, unknown>;

export interface TimingOptions {
  attributes?: SpanAttributes;
  // Ignored when it has already finished.
  parent?: TimingSpan | null;
  deadlineMs?: number;
}

export interface TimingSpan {
  readonly name: string;
  readonly traceId: string;
  readonly spanId: string;
  readonly finished: boolean;
  traceparent(): string;
  set(attributes: SpanAttributes): void;
  end(attributes?: SpanAttributes): void;
  fail(outcome: string, reason?: string): void;
}

export interface TracerDeps {
  wallNow: () => number;
  monotonicNow: () => number;
  setTimeout: (fn: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
  randomHex: (bytes: number) => string;
  // A finished span in its shipping form.
  finished: (span: OtlpSpan) => void;
  deadlineHit: (name: string, reason: string) => void;
}

const timingLog = logger.child({ module: "timing" });

const defaultDeps: TracerDeps = {
  wallNow: () => Date.now(),
  monotonicNow: () => globalThis.performance.now(),
  setTimeout: (fn, ms) => globalThis.setTimeout(fn, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
  randomHex,
  finished: (span) => {
    if (isTelemetryOn()) spanBatcher.push(span);
  },
  deadlineHit: (name, reason) => timingLog.warn({ timing: name, reason }, "timing hit its deadline"),
};

class Span implements TimingSpan {
  readonly traceId: string;
  readonly spanId: string;
  private readonly parent: Span | null;
  private readonly children = new Set<Span>();
  private readonly attributes: SpanAttributes;
  private readonly startWall: number;
  private readonly startMono: number;
  private readonly deadlineTimer: unknown;
  private done = false;

  constructor(
    private readonly deps: TracerDeps,
    readonly name: string,
    options: TimingOptions,
  ) {
    const parent = options.parent instanceof Span && !options.parent.finished ? options.parent : null;
    this.parent = parent;
    this.traceId = parent?.traceId ?? deps.randomHex(16);
    this.spanId = deps.randomHex(8);
    this.attributes = { ...options.attributes };
    parent?.children.add(this);
    this.startWall = deps.wallNow();
    this.startMono = deps.monotonicNow();
    const deadline = options.deadlineMs ?? DEFAULT_DEADLINE_MS;
    this.deadlineTimer = deps.setTimeout(() => {
      const reason = `no end within ${deadline}ms`;
      this.finish("timeout", reason, undefined);
      deps.deadlineHit(name, reason);
    }, deadline);
  }

  get finished(): boolean {
    return this.done;
  }

  traceparent(): string {
    return `00-${this.traceId}-${this.spanId}-01`;
  }

  set(attributes: SpanAttributes): void {
    if (!this.done) Object.assign(this.attributes, attributes);
  }

  end(attributes?: SpanAttributes): void {
    this.finish("ok", undefined, attributes);
  }

  fail(outcome: string, reason?: string): void {
    this.finish(outcome, reason, undefined);
  }

  private finish(outcome: string, reason: string | undefined, endAttributes: SpanAttributes | undefined): void {
    if (this.done) return;
    this.done = true;
    this.deps.clearTimeout(this.deadlineTimer);
    for (const child of [...this.children]) child.finish("aborted", "parent ended", undefined);
    this.parent?.children.delete(this);
    const endWall = this.startWall + (this.deps.monotonicNow() - this.startMono);
    const attributes = redactFields({
      ...this.attributes,
      ...endAttributes,
      "timing.name": this.name,
      outcome,
      "outcome.reason": reason,
    });
    const failed = outcome === "error" || outcome === "timeout";
    this.deps.finished({
      traceId: this.traceId,
      spanId: this.spanId,
      ...(this.parent ? { parentSpanId: this.parent.spanId } : {}),
      name: this.name,
      kind: 1,
      startTimeUnixNano: unixNanoFromMs(this.startWall),
      endTimeUnixNano: unixNanoFromMs(endWall),
      attributes: toAttributes(attributes),
      status: failed ? { code: 2, message: reason ?? "" } : { code: 0 },
    });
  }
}

export function createTracer(deps: Partial<TracerDeps> = {}) {
  const all: TracerDeps = { ...defaultDeps, ...deps };
  const startTiming = (name: string, options: TimingOptions = {}): TimingSpan => new Span(all, name, options);
  // Runs `operation` inside a span: ended on success, failed with "error" and
  // the error's message on failure (the error is rethrown).
  const withTiming = async <T>(
    name: string,
    operation: (span: TimingSpan) => Promise<T>,
    options: TimingOptions = {},
  ): Promise<T> => {
    const span = startTiming(name, options);
    try {
      const result = await operation(span);
      span.end();
      return result;
    } catch (error) {
      span.fail("error", error instanceof Error ? error.message : String(error));
      throw error;
    }
  };
  return { startTiming, withTiming };
}

export const { startTiming, withTiming } = createTracer();
