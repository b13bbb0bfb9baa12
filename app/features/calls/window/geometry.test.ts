import { describe, expect, it } from "vitest";
import { addSample, centredTop, clampPosition, flingFrom, floatStart, refit, releasePosition, shapeFor, shapeSize, snapPosition, type Sample } from "./geometry";

const viewport = { width: 1200, height: 800 };
const frame = { width: 410, height: 228 };
// Anchors for this frame: x 24 | 395 | 766, y 24 | 286 | 548.

describe("the window's shape", () => {
  it.each([
    [{ dialPhase: true, viewportWidth: 808 }, "composing"],
    [{ dialPhase: true, viewportWidth: 807 }, "call"],
    [{ notesOpen: true, room: true, minimized: true }, "notes"],
    [{ room: true, minimized: true }, "room"],
    [{ minimized: true }, "minimized"],
    [{}, "call"],
  ] as const)("%j is %s", (inputs, shape) => {
    expect(shapeFor({ dialPhase: false, viewportWidth: 1200, notesOpen: false, room: false, minimized: false, ...inputs })).toBe(shape);
  });

  it("never exceeds the viewport less 48 px", () => {
    expect(shapeSize("notes", { width: 500, height: 600 })).toEqual({ width: 452, height: 552 });
    expect(shapeSize("room", { width: 500, height: 600 })).toEqual({ width: 410, height: null });
  });

  it.each([
    [800, 540, 112],
    [600, 540, 36],
    [500, 540, 24],
    [800, null, 96],
    [2000, null, 112],
  ])("centred top in a %i px page for height %s is %i", (height, windowHeight, top) => {
    expect(centredTop(height, windowHeight)).toBe(top);
  });

  it("floats a call started elsewhere at the top centre", () => {
    expect(floatStart(1200)).toEqual({ x: 395, y: 112 });
    expect(floatStart(300)).toEqual({ x: 24, y: 112 });
  });
});

const samples = (...points: [number, number, number][]): Sample[] => points.reduce<Sample[]>((kept, [time, x, y]) => addSample(kept, { time, x, y }), []);

describe("release: fling, then snap", () => {
  it.each<[string, { x: number; y: number }, Sample[], { x: number; y: number }]>([
    // 0.5 px/ms to the right, carried 90 px, then to the nearest anchor.
    ["a flick right carries 180 ms further", { x: 200, y: 30 }, samples([0, 100, 30], [40, 120, 30]), { x: 395, y: 24 }],
    ["slower than 0.35 px/ms snaps where let go", { x: 200, y: 30 }, samples([0, 100, 30], [40, 112, 30]), { x: 24, y: 24 }],
    ["exactly 0.35 px/ms is a flick", { x: 200, y: 30 }, samples([0, 0, 30], [100, 35, 30]), { x: 395, y: 24 }],
    ["a flick down-right lands bottom-right", { x: 600, y: 400 }, samples([0, 0, 0], [20, 20, 20]), { x: 766, y: 548 }],
    ["one sample is no flick", { x: 380, y: 30 }, samples([0, 0, 30]), { x: 395, y: 24 }],
    ["samples at one time are no flick", { x: 380, y: 30 }, samples([5, 0, 30], [5, 90, 30]), { x: 395, y: 24 }],
  ])("%s", (_name, at, kept, expected) => {
    expect(releasePosition(at, kept, frame, viewport).position).toEqual(expected);
  });

  it("keeps only the last 80 ms of samples, but at least two", () => {
    expect(samples([0, 0, 0], [50, 1, 0], [100, 2, 0], [120, 3, 0]).map((s) => s.time)).toEqual([50, 100, 120]);
    expect(samples([0, 0, 0], [500, 1, 0]).map((s) => s.time)).toEqual([0, 500]);
  });

  it("a flick is clamped inside the margin", () => {
    expect(flingFrom({ x: 700, y: 30 }, samples([0, 0, 0], [10, 100, 0]), frame, viewport)).toEqual({ x: 766, y: 30 });
  });

  it.each([
    // Nearest the centre on both axes: the nearer edge wins.
    ["nearer a side than the top or bottom", { x: 250, y: 290 }, { x: 24, y: 286 }],
    ["nearer the bottom than a side", { x: 395, y: 420 }, { x: 395, y: 548 }],
    ["nearer the top than a side", { x: 400, y: 200 }, { x: 395, y: 24 }],
    ["exactly at the centre goes to the top or bottom", { x: 395, y: 286 }, { x: 395, y: 24 }],
    ["a corner stays a corner", { x: 700, y: 500 }, { x: 766, y: 548 }],
  ])("at the centre anchor: %s", (_name, at, expected) => {
    expect(snapPosition(at, frame, viewport).position).toEqual(expected);
  });
});

describe("re-fit after a resize", () => {
  it("keeps a snapped window on its anchor however the page changes", () => {
    const { anchor, position } = snapPosition({ x: 760, y: 540 }, frame, viewport);
    expect(position).toEqual({ x: 766, y: 548 });
    expect(refit(position, anchor, frame, { width: 2400, height: 1400 })).toEqual({ x: 1966, y: 1148 });
    expect(refit(position, anchor, frame, { width: 600, height: 400 })).toEqual({ x: 166, y: 148 });
    // The frame itself growing keeps the anchor too.
    expect(refit(position, anchor, { width: 410, height: 540 }, viewport)).toEqual({ x: 766, y: 236 });
  });

  it("clamps an unsnapped window inside the 24 px margin", () => {
    expect(refit({ x: 700, y: 500 }, null, frame, { width: 900, height: 600 })).toEqual({ x: 466, y: 348 });
    expect(refit({ x: 100, y: 100 }, null, frame, viewport)).toEqual({ x: 100, y: 100 });
    expect(clampPosition({ x: -50, y: -50 }, frame, viewport)).toEqual({ x: 24, y: 24 });
  });
});
