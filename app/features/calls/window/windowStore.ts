// The call window's state: open or closed, its phase and view flags, the
// incoming latch, and its frame (centred, or floating at a position that may
// be one of the eight anchors). Every change goes through an action here so
// the rules are one place and testable without a page.
import { createStore } from "zustand/vanilla";
import type { InboundRing } from "../engine/types";
import {
  COLLAPSE_CORNER,
  addSample,
  anchorPosition,
  clampPosition,
  floatStart,
  refit,
  releasePosition,
  type Anchor,
  type Point,
  type Sample,
  type Size,
} from "./geometry";

export type WindowPhase = "dialpad" | "inCall";

/** What other screens hand the window: a number to call or a teammate. */
export type DialRequest = { e164: string; fromPhoneNumberId?: string } | { teammate: { userId: string; displayName: string } };

export interface FrameState {
  floating: boolean;
  position: Point;
  dragging: boolean;
  /** No transitions for the next change (a float in place, a drag). */
  instant: boolean;
  /** The anchor the window sits on, when snapped. */
  anchor: Anchor | null;
  origin: { pointer: Point; frame: Point } | null;
  samples: Sample[];
}

export interface CallWindowState {
  open: boolean;
  phase: WindowPhase;
  minimized: boolean;
  notesOpen: boolean;
  /** The incoming screen stays while the view is in the dial phase. */
  incomingLatched: boolean;
  /** The last ring seen on offer: what the incoming screen shows. */
  shownRing: InboundRing | null;
  /** The user dialled: the call view follows once the call leaves "idle". */
  awaitingCall: boolean;
  /** The window was opened by a ring, and closes again with it. */
  openedByRing: boolean;
  /** DTMF digits typed during the call. */
  dtmf: string;
  /** Bumped on every opening, so the views reset what they hold. */
  openings: number;
  frame: FrameState;
}

const CENTRED: FrameState = { floating: false, position: { x: 0, y: 0 }, dragging: false, instant: false, anchor: null, origin: null, samples: [] };

export const INITIAL_WINDOW: CallWindowState = {
  open: false,
  phase: "dialpad",
  minimized: false,
  notesOpen: false,
  incomingLatched: false,
  shownRing: null,
  awaitingCall: false,
  openedByRing: false,
  dtmf: "",
  openings: 0,
  frame: CENTRED,
};

export interface Viewport extends Size {}

export interface CallWindowActions {
  /** Opens centred in the dial phase with a fresh view. */
  openWindow(options?: { byRing?: boolean }): void;
  close(): void;
  toggle(): void;
  /** Opens (when closed) straight in the call phase: an answered ring, a teammate call. */
  enterCall(): void;
  awaitCall(waiting: boolean): void;
  /** Rings on offer changed: the incoming latch follows. */
  seeRing(ring: InboundRing | null): void;
  /**
   * A ring on offer takes the window from a call that is over (its ending
   * screen, a blocked call, a blocked call just dismissed). Without a blocked
   * call to come back to, the window closes again with the ring.
   */
  showRing(options: { blocked: boolean }): void;
  /** Escape or a press outside; `at` is where the centred frame is on screen. */
  dismiss(shown: "incoming" | "call" | "dial", at: Point, frame: Size, viewport: Viewport): void;
  /** A call started elsewhere asks to float minimized. */
  floatMinimized(viewport: Viewport): void;
  setMinimized(minimized: boolean): void;
  setNotesOpen(open: boolean): void;
  addDtmf(digit: string): void;
  dragStart(pointer: Point, time: number, at: Point): void;
  dragMove(pointer: Point, time: number, frame: Size, viewport: Viewport): void;
  dragEnd(frame: Size, viewport: Viewport): void;
  /** The frame or the page changed size. */
  refit(frame: Size, viewport: Viewport): void;
  settle(): void;
}

export type CallWindowStore = ReturnType<typeof createCallWindowStore>;

export function createCallWindowStore() {
  return createStore<CallWindowState & CallWindowActions>()((set, get) => {
    const setFrame = (frame: Partial<FrameState>) => set({ frame: { ...get().frame, ...frame } });
    const fresh = (byRing: boolean): Partial<CallWindowState> => ({
      open: true,
      phase: "dialpad",
      minimized: false,
      notesOpen: false,
      incomingLatched: false,
      awaitingCall: false,
      openedByRing: byRing,
      dtmf: "",
      openings: get().openings + 1,
      frame: CENTRED,
    });
    return {
      ...INITIAL_WINDOW,
      openWindow: (options) => set(fresh(options?.byRing === true)),
      close: () => set({ open: false, incomingLatched: false, awaitingCall: false, openedByRing: false, frame: { ...get().frame, dragging: false } }),
      toggle: () => (get().open ? get().close() : get().openWindow()),
      enterCall: () => {
        if (!get().open) set(fresh(false));
        set({ phase: "inCall", incomingLatched: false, awaitingCall: false, openedByRing: false });
      },
      awaitCall: (waiting) => set({ awaitingCall: waiting }),
      seeRing: (ring) => {
        const { open, phase, incomingLatched } = get();
        if (ring) set({ shownRing: ring, incomingLatched: open && phase === "dialpad" ? true : incomingLatched });
      },
      showRing: ({ blocked }) => {
        if (!get().open) return;
        set({ phase: "dialpad", minimized: false, notesOpen: false, incomingLatched: true, awaitingCall: false, openedByRing: !blocked });
      },
      dismiss: (shown, at, frame, viewport) => {
        if (get().frame.floating) return;
        if (shown === "incoming") {
          set({ minimized: true, frame: { ...CENTRED, floating: true, position: { ...COLLAPSE_CORNER }, anchor: { col: 0, row: 0 } } });
        } else if (shown === "call") {
          set({ frame: { ...CENTRED, floating: true, instant: true, position: clampPosition(at, frame, viewport) } });
        } else {
          get().close();
        }
      },
      floatMinimized: (viewport) =>
        set({ phase: "inCall", minimized: true, incomingLatched: false, frame: { ...CENTRED, floating: true, position: floatStart(viewport.width) } }),
      setMinimized: (minimized) => set({ minimized }),
      setNotesOpen: (notesOpen) => set({ notesOpen }),
      addDtmf: (digit) => set({ dtmf: get().dtmf + digit }),
      dragStart: (pointer, time, at) => {
        const { frame } = get();
        const from = frame.floating ? frame.position : at;
        setFrame({ floating: true, dragging: true, anchor: null, position: from, origin: { pointer, frame: from }, samples: [{ time, ...pointer }] });
      },
      dragMove: (pointer, time, frameSize, viewport) => {
        const { frame } = get();
        if (!frame.dragging || !frame.origin) return;
        const position = clampPosition(
          { x: frame.origin.frame.x + pointer.x - frame.origin.pointer.x, y: frame.origin.frame.y + pointer.y - frame.origin.pointer.y },
          frameSize,
          viewport,
        );
        setFrame({ position, samples: addSample(frame.samples, { time, ...pointer }) });
      },
      dragEnd: (frameSize, viewport) => {
        const { frame } = get();
        if (!frame.dragging) return;
        const { position, anchor } = releasePosition(frame.position, frame.samples, frameSize, viewport);
        setFrame({ dragging: false, origin: null, samples: [], position, anchor });
      },
      refit: (frameSize, viewport) => {
        const { frame } = get();
        if (!frame.floating || frame.dragging) return;
        const position = frame.anchor ? anchorPosition(frame.anchor, frameSize, viewport) : refit(frame.position, null, frameSize, viewport);
        if (position.x !== frame.position.x || position.y !== frame.position.y) setFrame({ position });
      },
      settle: () => {
        if (get().frame.instant) setFrame({ instant: false });
      },
    };
  });
}

/**
 * The window leaves the dial phase: the incoming latch ends with it. A ring on
 * offer wins over a blocked call; once it is gone, the blocked call shows
 * again until it is dismissed.
 */
export function incomingShown(state: Pick<CallWindowState, "open" | "phase" | "incomingLatched">, ringOnOffer: boolean, blocked = false): boolean {
  if (state.phase !== "dialpad") return false;
  if (ringOnOffer) return state.open;
  return state.incomingLatched && !blocked;
}
