import { act, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { TimelineItem } from "../model/timeline";
import { ThreadList } from "./ThreadList";

const items = (n: number): TimelineItem[] =>
  Array.from({ length: n }, (_, i) => ({ type: "date", id: `date-${i}`, label: `Day ${i}` }) as TimelineItem);

describe("thread list", () => {
  beforeEach(() => vi.useFakeTimers({ toFake: ["requestAnimationFrame", "cancelAnimationFrame", "setTimeout", "clearTimeout"] }));
  afterEach(() => vi.useRealTimers());

  it.each([
    ["at the bottom", null],
    ["at a target", "date-3"],
  ])("shows once placed %s", async (_name, target) => {
    const view = render(<ThreadList items={items(10)} conversationKey="a" targetItemId={target} renderItem={(item) => <div>{item.id}</div>} />);
    const list = view.container.querySelector("[data-thread-list]")!;
    expect(list.hasAttribute("data-placed")).toBe(false);
    await act(async () => {
      vi.advanceTimersByTime(100);
    });
    expect(list.hasAttribute("data-placed")).toBe(true);
    view.rerender(<ThreadList items={items(11)} conversationKey="a" targetItemId={target} renderItem={(item) => <div>{item.id}</div>} />);
    await act(async () => {
      vi.advanceTimersByTime(100);
    });
    expect(list.hasAttribute("data-placed")).toBe(true);
  });
});
