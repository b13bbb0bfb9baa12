import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { OtlpSpan } from "./otlp";
import { createTracer } from "./timing";

function setup() {
  const spans: OtlpSpan[] = [];
  const deadlines: Array<[string, string]> = [];
  let mono = 0;
  let id = 0;
  const tracer = createTracer({
    wallNow: () => 1_700_000_000_000,
    monotonicNow: () => mono,
    randomHex: (bytes) => String(++id).padStart(bytes * 2, "0"),
    finished: (span) => spans.push(span),
    deadlineHit: (name, reason) => deadlines.push([name, reason]),
  });
  const advance = (ms: number) => {
    mono += ms;
    vi.advanceTimersByTime(ms);
  };
  const attr = (span: OtlpSpan, key: string) => span.attributes.find((a) => a.key === key)?.value;
  return { ...tracer, spans, deadlines, advance, attr };
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("timing spans", () => {
  it("ends with outcome ok, its attributes and monotonic end time", () => {
    const { startTiming, spans, advance, attr } = setup();
    const span = startTiming("ws.connect", { attributes: { "ws.attempt": 1 } });
    span.set({ "ws.resume": false });
    advance(12.5);
    span.end({ extra: "yes" });
    span.end();
    expect(spans).toHaveLength(1);
    const [done] = spans;
    expect(done).toMatchObject({
      name: "ws.connect",
      kind: 1,
      startTimeUnixNano: "1700000000000000000",
      endTimeUnixNano: "1700000000012500000",
      status: { code: 0 },
    });
    expect(done!.parentSpanId).toBeUndefined();
    expect(attr(done!, "ws.attempt")).toEqual({ intValue: "1" });
    expect(attr(done!, "ws.resume")).toEqual({ boolValue: false });
    expect(attr(done!, "extra")).toEqual({ stringValue: "yes" });
    expect(attr(done!, "timing.name")).toEqual({ stringValue: "ws.connect" });
    expect(attr(done!, "outcome")).toEqual({ stringValue: "ok" });
    expect(attr(done!, "outcome.reason")).toBeUndefined();
  });

  it("gives a traceparent and passes the trace id to children", () => {
    const { startTiming } = setup();
    const parent = startTiming("sync");
    const child = startTiming("ws.connect", { parent });
    expect(parent.traceparent()).toMatch(/^00-[0-9a-f]{32}-[0-9a-f]{16}-01$/);
    expect(child.traceId).toBe(parent.traceId);
    expect(child.spanId).not.toBe(parent.spanId);
  });

  it("aborts a child still open when its parent ends", () => {
    const { startTiming, spans, attr } = setup();
    const parent = startTiming("sync");
    const child = startTiming("ws.connect", { parent });
    parent.end();
    expect(spans.map((s) => s.name)).toEqual(["ws.connect", "sync"]);
    expect(spans[0]!.parentSpanId).toBe(parent.spanId);
    expect(attr(spans[0]!, "outcome")).toEqual({ stringValue: "aborted" });
    expect(attr(spans[0]!, "outcome.reason")).toEqual({ stringValue: "parent ended" });
    expect(spans[0]!.status).toEqual({ code: 0 });
    child.end();
    expect(spans).toHaveLength(2);
  });

  it("does not use a finished parent", () => {
    const { startTiming, spans } = setup();
    const parent = startTiming("sync");
    parent.end();
    const later = startTiming("late", { parent });
    later.end();
    expect(spans[1]!.parentSpanId).toBeUndefined();
    expect(spans[1]!.traceId).not.toBe(parent.traceId);
  });

  it("times out at its deadline with a warning", () => {
    const { startTiming, spans, deadlines, advance, attr } = setup();
    startTiming("fetch.thing", { deadlineMs: 2_000 });
    advance(1_999);
    expect(spans).toHaveLength(0);
    advance(1);
    expect(attr(spans[0]!, "outcome")).toEqual({ stringValue: "timeout" });
    expect(spans[0]!.status).toEqual({ code: 2, message: "no end within 2000ms" });
    expect(deadlines).toEqual([["fetch.thing", "no end within 2000ms"]]);
  });

  it("uses a 60 s deadline by default and none after ending", () => {
    const { startTiming, spans, advance } = setup();
    const ended = startTiming("quick");
    ended.end();
    startTiming("slow");
    advance(59_999);
    expect(spans).toHaveLength(1);
    advance(1);
    expect(spans.map((s) => s.name)).toEqual(["quick", "slow"]);
  });

  it("redacts secret attributes", () => {
    const { startTiming, spans, attr } = setup();
    startTiming("auth", { attributes: { token: "secret-token" } }).end();
    expect(attr(spans[0]!, "token")).toEqual({ stringValue: "[redacted]" });
  });

  it("wraps an async operation: ends on success, fails with the error message and rethrows", async () => {
    const { withTiming, spans, attr } = setup();
    await expect(withTiming("ok.op", async () => 5)).resolves.toBe(5);
    const failure = withTiming("bad.op", async () => {
      throw new Error("no route");
    });
    await expect(failure).rejects.toThrow("no route");
    expect(attr(spans[0]!, "outcome")).toEqual({ stringValue: "ok" });
    expect(attr(spans[1]!, "outcome")).toEqual({ stringValue: "error" });
    expect(spans[1]!.status).toEqual({ code: 2, message: "no route" });
  });
});
