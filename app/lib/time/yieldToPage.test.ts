import { afterEach, describe, expect, it, vi } from "vitest";
import { yieldToPage } from "./yieldToPage";

const setHidden = (hidden: boolean) => Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });

afterEach(() => {
  vi.useRealTimers();
  Reflect.deleteProperty(document, "hidden");
});

describe("yieldToPage", () => {
  it("gives a shown page a turn through a timer task", async () => {
    vi.useFakeTimers();
    setHidden(false);
    let done = false;
    void yieldToPage().then(() => (done = true));
    await Promise.resolve();
    expect(done).toBe(false);
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(true);
  });

  // The engine holds a hidden page's timers for up to a second each: long
  // work cut into many tasks must not wait on them.
  it("goes on in a hidden page without waiting for a timer", async () => {
    vi.useFakeTimers();
    setHidden(true);
    for (let turn = 0; turn < 50; turn += 1) await yieldToPage();
    expect(vi.getTimerCount()).toBe(0);
  });
});
