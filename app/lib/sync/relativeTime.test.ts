import { describe, expect, it } from "vitest";
import { nextRelativeLabelChange, relativeTimeLabel } from "./relativeTime";

const NOW = new Date(2026, 11, 16, 15, 30, 0);
const ago = (ms: number) => new Date(NOW.getTime() - ms);

describe("when a row's time label next changes", () => {
  it.each([
    ["Just now", ago(10_000), "1m ago", 50_000],
    ["a message from a clock ahead", new Date(NOW.getTime() + 5_000), "1m ago", 65_000],
    ["5m ago", ago(5 * 60_000 + 1_000), "6m ago", 59_000],
    ["59m ago", ago(59 * 60_000), "1h ago", 60_000],
    ["2h ago", ago(2 * 3_600_000 + 600_000), "3h ago", 3_000_000],
    ["23h ago", ago(23 * 3_600_000), "Yesterday", 3_600_000],
  ])("%s changes once, at the moment it reads otherwise", (_case, at, after, inMs) => {
    const next = nextRelativeLabelChange(at, NOW)!;
    expect(next - NOW.getTime()).toBe(inMs);
    expect(relativeTimeLabel(at, new Date(next - 1))).toBe(relativeTimeLabel(at, NOW));
    expect(relativeTimeLabel(at, new Date(next))).toBe(after);
  });

  it("turns Yesterday into the date at midnight, and a date never changes", () => {
    const yesterday = new Date(2026, 11, 15, 9, 0);
    const midnight = nextRelativeLabelChange(yesterday, NOW)!;
    expect(midnight).toBe(new Date(2026, 11, 17).getTime());
    expect(relativeTimeLabel(yesterday, new Date(midnight))).toBe("15/12/2026");
    expect(nextRelativeLabelChange(new Date(2026, 11, 10), NOW)).toBeNull();
  });
});
