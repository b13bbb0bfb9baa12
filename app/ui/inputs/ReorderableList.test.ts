import { describe, expect, it } from "vitest";
import { clampToList, dropPositions } from "./ReorderableList";

describe("dropPositions", () => {
  it.each([
    ["a", "c", [0, 2]],
    ["c", "a", [2, 0]],
    ["b", "b", null],
    ["b", null, null],
    ["b", "zz", null],
  ] as const)("%s over %s", (active, over, expected) => expect(dropPositions(["a", "b", "c"], active, over)).toEqual(expected));
});

describe("clampToList", () => {
  const rect = (top: number, bottom: number) => ({ top, bottom, left: 0, right: 100, width: 100, height: bottom - top }) as DOMRect;
  const run = (y: number) =>
    clampToList(rect(0, 120))({ transform: { x: 30, y, scaleX: 1, scaleY: 1 }, draggingNodeRect: rect(40, 80) } as never);
  it.each([
    [10, 10],
    [-100, -40],
    [100, 40],
  ])("moves %i px → %i px, never sideways", (y, clamped) => expect(run(y)).toMatchObject({ x: 0, y: clamped }));
});
