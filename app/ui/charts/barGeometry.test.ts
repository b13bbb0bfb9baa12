import { describe, expect, it } from "vitest";
import { barShare, largestTotal, MIN_SEGMENT_PX, stackSegments } from "./barGeometry";

describe("stacked bar segments", () => {
  it.each([
    ["all zero draws nothing", [0, 0], 10, []],
    ["the largest bar fills the height, shared by value", [30, 10], 40, [3 + 0.75 * 94, 3 + 0.25 * 94]],
    ["a tiny share keeps 3 px", [999, 1], 1000, [3 + 0.999 * 94, 3 + 0.001 * 94]],
    ["a short bar is never below 3 px a segment", [1, 1], 1000, [3, 3]],
    ["zero series are skipped", [0, 5, 0], 5, [100]],
  ])("%s", (_case, values, largest, heights) => {
    const segs = stackSegments(values, largest, 100);
    expect(segs.map((s) => s.px)).toEqual(heights.map((h) => expect.closeTo(h, 6)));
    for (const s of segs) expect(s.px).toBeGreaterThanOrEqual(MIN_SEGMENT_PX);
  });

  it("keeps the series order, first at the bottom, with each index", () => {
    expect(stackSegments([0, 2, 3], 5, 50).map((s) => s.index)).toEqual([1, 2]);
  });

  it.each([
    [[[0, 0], []], 1],
    [[[1, 2], [4]], 4],
  ])("the largest total of %j is %d", (bars, largest) => expect(largestTotal(bars)).toBe(largest));

  it.each([
    [5, 10, 50],
    [0, 0, 0],
    [12, 10, 100],
  ])("a row of %d against %d is %d%%", (v, max, share) => expect(barShare(v, max)).toBe(share));
});
