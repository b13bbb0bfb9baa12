import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { nearBottom, OpeningPosition, TINT_MS } from "./openingPosition";

function setup() {
  const log: string[] = [];
  const frames = { request: (cb: () => void) => setTimeout(cb, 16) as unknown as number, cancel: (h: number) => clearTimeout(h) };
  const position = new OpeningPosition(
    {
      scrollToIndex: (index, align) => log.push(`scroll ${index} ${align}`),
      setVisible: (visible) => log.push(visible ? "show" : "hide"),
      setTinted: (id) => log.push(`tint ${id}`),
    },
    frames,
  );
  return { log, position };
}

describe("opening position", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("opens at the bottom on three frames, then shows", () => {
    const { log, position } = setup();
    position.update({ conversationKey: "a", count: 0, targetIndex: -1, targetItemId: null });
    expect(log).toEqual([]);
    position.update({ conversationKey: "a", count: 5, targetIndex: -1, targetItemId: null });
    vi.advanceTimersByTime(32);
    expect(log).toEqual(["scroll 4 end", "scroll 4 end"]);
    vi.advanceTimersByTime(16);
    expect(log).toEqual(["scroll 4 end", "scroll 4 end", "scroll 4 end", "show"]);
  });

  it("an arriving item brings the view to the bottom again", () => {
    const { log, position } = setup();
    position.update({ conversationKey: "a", count: 5, targetIndex: -1, targetItemId: null });
    vi.advanceTimersByTime(100);
    log.length = 0;
    position.update({ conversationKey: "a", count: 6, targetIndex: -1, targetItemId: null });
    vi.advanceTimersByTime(100);
    expect(log).toEqual(["scroll 5 end", "scroll 5 end", "scroll 5 end"]);
  });

  it("centres the target, tints it for 1600 ms and does not move again for the same index", () => {
    const { log, position } = setup();
    position.update({ conversationKey: "a", count: 9, targetIndex: 3, targetItemId: "e3" });
    vi.advanceTimersByTime(48);
    expect(log).toEqual(["scroll 3 center", "scroll 3 center", "scroll 3 center", "show", "tint e3"]);
    vi.advanceTimersByTime(TINT_MS - 1);
    expect(log.at(-1)).toBe("tint e3");
    vi.advanceTimersByTime(1);
    expect(log.at(-1)).toBe("tint null");
    log.length = 0;
    position.update({ conversationKey: "a", count: 10, targetIndex: 3, targetItemId: "e3" });
    position.resized(true);
    vi.advanceTimersByTime(100);
    expect(log).toEqual([]);
  });

  it("changing conversation hides the list and forgets the remembered target", () => {
    const { log, position } = setup();
    position.update({ conversationKey: "a", count: 9, targetIndex: 3, targetItemId: "e3" });
    vi.advanceTimersByTime(100);
    log.length = 0;
    position.update({ conversationKey: "b", count: 4, targetIndex: 3, targetItemId: "e3" });
    vi.advanceTimersByTime(100);
    expect(log).toEqual(["tint null", "hide", "scroll 3 center", "scroll 3 center", "scroll 3 center", "show", "tint e3"]);
  });

  it("stays at the bottom when the list grows while the reader was within 40 px", () => {
    const { log, position } = setup();
    position.update({ conversationKey: "a", count: 5, targetIndex: -1, targetItemId: null });
    vi.advanceTimersByTime(100);
    log.length = 0;
    position.resized(false);
    position.resized(true);
    expect(log).toEqual(["scroll 4 end"]);
  });

  it("places the list again after being disposed mid-placement (an effect run twice)", () => {
    const { log, position } = setup();
    const input = { conversationKey: "a", count: 5, targetIndex: 2, targetItemId: "e2" };
    position.update(input);
    position.dispose();
    position.update(input);
    vi.advanceTimersByTime(100);
    expect(log.filter((l) => l === "show")).toEqual(["show"]);
  });

  it.each([
    [560, 400, 1000, true],
    [559, 400, 1000, false],
    [600, 400, 1000, true],
  ])("scrollTop %s of %s in %s is near the bottom: %s", (top, height, total, near) => {
    expect(nearBottom(top, height, total)).toBe(near);
  });
});
