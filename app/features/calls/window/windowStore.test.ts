import { describe, expect, it } from "vitest";
import type { InboundRing } from "../engine/types";
import { createCallWindowStore, incomingShown } from "./windowStore";

const viewport = { width: 1200, height: 800 };
const ring = { ringId: "r1" } as InboundRing;

describe("the incoming latch", () => {
  it("shows the ring while open, keeps it after the ring is gone in the dial phase, ends on leaving it", () => {
    const store = createCallWindowStore();
    const s = () => store.getState();
    expect(incomingShown(s(), true)).toBe(false);
    s().openWindow();
    s().seeRing(ring);
    expect(incomingShown(s(), true)).toBe(true);
    // The ring went (withdrawn, declined elsewhere): still shown, with the last ring seen.
    expect(incomingShown(s(), false)).toBe(true);
    expect(s().shownRing).toBe(ring);
    s().enterCall();
    expect(incomingShown(s(), false)).toBe(false);
    expect(incomingShown(s(), true)).toBe(false);
  });

  it("ends when the window closes", () => {
    const store = createCallWindowStore();
    store.getState().openWindow();
    store.getState().seeRing(ring);
    store.getState().close();
    expect(incomingShown(store.getState(), false)).toBe(false);
    store.getState().openWindow();
    expect(incomingShown(store.getState(), false)).toBe(false);
  });
});

describe("dismissal", () => {
  it.each([
    ["incoming", { open: true, floating: true, minimized: true, position: { x: 24, y: 24 }, anchored: true }],
    ["call", { open: true, floating: true, minimized: false, position: { x: 300, y: 112 }, anchored: false }],
    ["dial", { open: false, floating: false, minimized: false, position: { x: 0, y: 0 }, anchored: false }],
  ] as const)("on the %s screen", (shown, expected) => {
    const store = createCallWindowStore();
    store.getState().openWindow();
    store.getState().dismiss(shown, { x: 300, y: 112 }, { width: 410, height: 540 }, viewport);
    const { open, frame, minimized } = store.getState();
    expect({ open, floating: frame.floating, minimized, position: frame.position, anchored: frame.anchor !== null }).toEqual(expected);
  });

  it("is ignored while floating, so a running call cannot be hidden", () => {
    const store = createCallWindowStore();
    store.getState().enterCall();
    store.getState().dismiss("call", { x: 300, y: 112 }, { width: 410, height: 540 }, viewport);
    store.getState().dismiss("dial", { x: 0, y: 0 }, { width: 410, height: 540 }, viewport);
    expect(store.getState()).toMatchObject({ open: true, frame: { floating: true, position: { x: 300, y: 112 } } });
  });
});

describe("opening and the call phase", () => {
  it("an answered ring opens a closed window straight in the call phase", () => {
    const store = createCallWindowStore();
    store.getState().enterCall();
    expect(store.getState()).toMatchObject({ open: true, phase: "inCall", frame: { floating: false } });
  });

  it("opening again is centred, in the dial phase, with a fresh view", () => {
    const store = createCallWindowStore();
    store.getState().floatMinimized(viewport);
    store.getState().addDtmf("5");
    store.getState().setNotesOpen(true);
    expect(store.getState()).toMatchObject({ open: false, phase: "inCall", minimized: true, frame: { floating: true, position: { x: 395, y: 112 } } });
    store.getState().openWindow();
    expect(store.getState()).toMatchObject({ open: true, phase: "dialpad", minimized: false, notesOpen: false, dtmf: "", frame: { floating: false } });
  });
});

describe("dragging", () => {
  const frame = { width: 410, height: 228 };

  it("moves by the pointer's travel inside the margin and snaps on release", () => {
    const store = createCallWindowStore();
    const s = () => store.getState();
    s().enterCall();
    s().dragStart({ x: 500, y: 300 }, 0, { x: 395, y: 112 });
    s().dragMove({ x: 400, y: 400 }, 500, frame, viewport);
    expect(s().frame).toMatchObject({ floating: true, dragging: true, position: { x: 295, y: 212 } });
    s().dragMove({ x: -900, y: 400 }, 1000, frame, viewport);
    expect(s().frame.position).toEqual({ x: 24, y: 212 });
    s().dragEnd(frame, viewport);
    expect(s().frame).toMatchObject({ dragging: false, position: { x: 24, y: 286 }, anchor: { col: 0, row: 1 } });
  });

  it("a snapped window follows its anchor on resize; an unsnapped one is clamped", () => {
    const store = createCallWindowStore();
    const s = () => store.getState();
    s().enterCall();
    s().dragStart({ x: 0, y: 0 }, 0, { x: 700, y: 500 });
    s().dragEnd(frame, viewport);
    expect(s().frame.position).toEqual({ x: 766, y: 548 });
    s().refit(frame, { width: 1600, height: 900 });
    expect(s().frame.position).toEqual({ x: 1166, y: 648 });

    s().dismiss("call", { x: 0, y: 0 }, frame, viewport);
    const other = createCallWindowStore();
    other.getState().enterCall();
    other.getState().dismiss("call", { x: 700, y: 500 }, frame, viewport);
    other.getState().refit(frame, { width: 900, height: 600 });
    expect(other.getState().frame.position).toEqual({ x: 466, y: 348 });
  });
});
