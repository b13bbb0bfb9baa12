import { describe, expect, it } from "vitest";
import { severityNumber, toOtlpLogRecord, unixNanoFromMs } from "./otlp";

describe("OTLP records", () => {
  it.each([
    ["trace", 1],
    ["debug", 5],
    ["info", 9],
    ["warn", 13],
    ["error", 17],
    ["fatal", 21],
    ["verbose", 9],
  ])("severity of %s is %i", (level, number) => {
    expect(severityNumber(level)).toBe(number);
  });

  it("builds a log record", () => {
    expect(toOtlpLogRecord("warn", 1700000000123, "Connecting now", { module: "ws", attempt: 2 })).toEqual({
      timeUnixNano: "1700000000123000000",
      severityNumber: 13,
      severityText: "WARN",
      body: { stringValue: "Connecting now" },
      attributes: [
        { key: "module", value: { stringValue: "ws" } },
        { key: "attempt", value: { intValue: "2" } },
      ],
    });
  });

  it.each([
    [1700000000123, "1700000000123000000"],
    [1700000000123.25, "1700000000123250000"],
    [5.0000004, "5000000"],
    [5.9999999, "5999999"],
  ])("writes %d ms as %s ns", (ms, nanos) => {
    expect(unixNanoFromMs(ms)).toBe(nanos);
  });
});
