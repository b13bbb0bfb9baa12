// The clocks of the conversation rows: a time label and a live call's timer
// wake the page only when their text changes, and not while it is hidden.
import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { ActivityTime, LiveCallTimer } from "./RowParts";

const NOW = new Date(2026, 11, 16, 15, 30, 0).getTime();
const sms = (msAgo: number) => ({ kind: "sms" as const, direction: "incoming" as const, at: new Date(NOW - msAgo).toISOString() });

let hidden = false;
function setHidden(next: boolean) {
  hidden = next;
  act(() => void document.dispatchEvent(new Event("visibilitychange")));
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
  hidden = false;
  Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (hidden ? "hidden" : "visible") });
});
afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(document, "visibilityState");
});

describe("no timer pending while nothing on screen can change", () => {
  it.each([
    ["a row without a live call", <LiveCallTimer since={undefined} />],
    ["a row dated days ago", <ActivityTime activity={sms(5 * 86_400_000)} />],
    ["a row with no readable time", <ActivityTime activity={{ kind: "event", at: "" }} />],
  ])("%s", (_case, element) => {
    render(element);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe("a row's time label", () => {
  it("is redrawn on the clock's first whole minute after it changes, not every 30 s", () => {
    // Its text changes 50 s from now; the clock's next whole minute is 60 s away.
    const { container } = render(<ActivityTime activity={sms(5 * 60_000 + 10_000)} />);
    expect(container.textContent).toBe("5m ago");
    expect(vi.getTimerCount()).toBe(1);
    act(() => void vi.advanceTimersByTime(59_999));
    expect(container.textContent).toBe("5m ago");
    act(() => void vi.advanceTimersByTime(1));
    expect(container.textContent).toBe("6m ago");
  });

  it("changes with every other row of the list on one minute, so the list is painted once", () => {
    // Their texts change 50 s, 20 s and 35 s from now, and "Just now" 1 s from now.
    const ages = [5 * 60_000 + 10_000, 5 * 60_000 + 40_000, 36 * 60_000 + 25_000, 59_000];
    const rows = ages.map((age) => render(<ActivityTime activity={sms(age)} />).container);
    const texts = () => rows.map((row) => row.textContent);
    expect(texts()).toEqual(["5m ago", "5m ago", "36m ago", "Just now"]);
    act(() => void vi.advanceTimersByTime(59_999));
    expect(texts()).toEqual(["5m ago", "5m ago", "36m ago", "Just now"]);
    act(() => void vi.advanceTimersByTime(1));
    expect(texts()).toEqual(["6m ago", "6m ago", "37m ago", "1m ago"]);
  });

  it("sleeps while the page is hidden and is right at once when it shows", () => {
    const { container } = render(<ActivityTime activity={sms(10_000)} />);
    setHidden(true);
    expect(vi.getTimerCount()).toBe(0);
    act(() => void vi.advanceTimersByTime(3 * 3_600_000));
    setHidden(false);
    expect(container.textContent).toBe("3h ago");
  });
});

describe("a live call's timer", () => {
  it("ticks on the clock's whole seconds, at most a second late, and sleeps while hidden", () => {
    // The call's count turns 01:06 in 600 ms; the clock's next whole second is 1 s away.
    const { container } = render(<LiveCallTimer since={NOW - 65_400} />);
    expect(container.textContent).toBe("01:05");
    act(() => void vi.advanceTimersByTime(999));
    expect(container.textContent).toBe("01:05");
    act(() => void vi.advanceTimersByTime(1));
    expect(container.textContent).toBe("01:06");
    setHidden(true);
    expect(vi.getTimerCount()).toBe(0);
    act(() => void vi.advanceTimersByTime(60_000));
    expect(container.textContent).toBe("01:06");
    setHidden(false);
    expect(container.textContent).toBe("02:06");
  });

  it("changes with every other live call's timer in the same instants, so the list is painted once a second", () => {
    // Calls 61.2 s, 5.5 s and 0.9 s old: their counts turn at three different moments of each second.
    const rows = [61_200, 5_500, 900].map((age) => render(<LiveCallTimer since={NOW - age} />).container);
    const texts = () => rows.map((row) => row.textContent);
    expect(texts()).toEqual(["01:01", "00:05", "00:00"]);
    act(() => void vi.advanceTimersByTime(999));
    expect(texts()).toEqual(["01:01", "00:05", "00:00"]);
    act(() => void vi.advanceTimersByTime(1));
    expect(texts()).toEqual(["01:02", "00:06", "00:01"]);
    act(() => void vi.advanceTimersByTime(999));
    expect(texts()).toEqual(["01:02", "00:06", "00:01"]);
    act(() => void vi.advanceTimersByTime(1));
    expect(texts()).toEqual(["01:03", "00:07", "00:02"]);
  });
});
