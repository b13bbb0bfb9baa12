// Where the call window sits: its shapes, the centred top, the clamp inside
// the page's margin, the fling from the last pointer samples and the snap to
// one of eight spots at the page's edges.

export const EDGE_MARGIN = 24;
export const CENTRED_TOP_MAX = 112;
export const COLLAPSE_CORNER = { x: 24, y: 24 } as const;
export const FLING_SPEED = 0.35; // px/ms
export const VELOCITY_WINDOW_MS = 80;
export const FLING_PROJECTION_MS = 180;
export const FRAME_TRANSITION_MS = 300;
export const COMPOSE_MIN_VIEWPORT = 808;

export type ShapeName = "composing" | "call" | "minimized" | "room" | "notes";

export interface Size {
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

export interface Sample extends Point {
  time: number;
}

/** Width × height of each shape; null height grows with its content. */
export const SHAPES: Record<ShapeName, { width: number; height: number | null }> = {
  composing: { width: 760, height: 540 },
  call: { width: 410, height: 540 },
  minimized: { width: 410, height: 228 },
  room: { width: 410, height: null },
  notes: { width: 520, height: 640 },
};

export interface ShapeInputs {
  dialPhase: boolean;
  viewportWidth: number;
  notesOpen: boolean;
  room: boolean;
  minimized: boolean;
}

export function shapeFor({ dialPhase, viewportWidth, notesOpen, room, minimized }: ShapeInputs): ShapeName {
  if (dialPhase) return viewportWidth >= COMPOSE_MIN_VIEWPORT ? "composing" : "call";
  if (notesOpen) return "notes";
  if (room) return "room";
  if (minimized) return "minimized";
  return "call";
}

/** The shape's size, never more than the viewport less 48 px either way. */
export function shapeSize(shape: ShapeName, viewport: Size): { width: number; height: number | null } {
  const { width, height } = SHAPES[shape];
  const maxWidth = Math.max(0, viewport.width - 2 * EDGE_MARGIN);
  const maxHeight = Math.max(0, viewport.height - 2 * EDGE_MARGIN);
  return { width: Math.min(width, maxWidth), height: height === null ? null : Math.min(height, maxHeight) };
}

const clamp = (value: number, low: number, high: number) => Math.min(Math.max(value, low), Math.max(low, high));

/** Top of the centred window; a window of automatic height uses 12 % of the viewport. */
export function centredTop(viewportHeight: number, windowHeight: number | null): number {
  if (windowHeight === null) return clamp(viewportHeight * 0.12, EDGE_MARGIN, CENTRED_TOP_MAX);
  return clamp(viewportHeight - windowHeight - EDGE_MARGIN, EDGE_MARGIN, CENTRED_TOP_MAX);
}

/** Where a call started elsewhere floats the window. */
export function floatStart(viewportWidth: number): Point {
  return { x: Math.max(EDGE_MARGIN, (viewportWidth - SHAPES.call.width) / 2), y: CENTRED_TOP_MAX };
}

/** A position kept inside the page's margin. */
export function clampPosition(position: Point, frame: Size, viewport: Size): Point {
  return {
    x: clamp(position.x, EDGE_MARGIN, viewport.width - frame.width - EDGE_MARGIN),
    y: clamp(position.y, EDGE_MARGIN, viewport.height - frame.height - EDGE_MARGIN),
  };
}

/** Adds a pointer sample, dropping those older than the velocity window (at least two stay). */
export function addSample(samples: readonly Sample[], sample: Sample): Sample[] {
  const next = [...samples, sample];
  while (next.length > 2 && sample.time - next[0]!.time > VELOCITY_WINDOW_MS) next.shift();
  return next;
}

/** Velocity (px/ms per axis) between the first and last kept samples, or none. */
export function velocityOf(samples: readonly Sample[]): Point | null {
  if (samples.length < 2) return null;
  const first = samples[0]!;
  const last = samples[samples.length - 1]!;
  const dt = last.time - first.time;
  if (dt <= 0) return null;
  return { x: (last.x - first.x) / dt, y: (last.y - first.y) / dt };
}

/** The position a release carries the window to before it snaps. */
export function flingFrom(position: Point, samples: readonly Sample[], frame: Size, viewport: Size): Point {
  const velocity = velocityOf(samples);
  if (!velocity || Math.hypot(velocity.x, velocity.y) < FLING_SPEED) return position;
  return clampPosition(
    { x: position.x + velocity.x * FLING_PROJECTION_MS, y: position.y + velocity.y * FLING_PROJECTION_MS },
    frame,
    viewport,
  );
}

function anchors(span: number, size: number): readonly [number, number, number] {
  return [EDGE_MARGIN, Math.max(EDGE_MARGIN, (span - size) / 2), Math.max(EDGE_MARGIN, span - size - EDGE_MARGIN)];
}

function nearestIndex(value: number, options: readonly number[]): number {
  let best = 0;
  for (let i = 1; i < options.length; i++) if (Math.abs(options[i]! - value) < Math.abs(options[best]! - value)) best = i;
  return best;
}

/** One of the eight spots: a column and a row, each 0 (left/top), 1 (middle) or 2 (right/bottom). */
export interface Anchor {
  col: 0 | 1 | 2;
  row: 0 | 1 | 2;
}

/**
 * The anchor nearest a position, per axis. The middle of the page is no
 * place to leave a call: a window nearest the centre on both axes goes to
 * the nearer edge instead.
 */
export function nearestAnchor(position: Point, frame: Size, viewport: Size): Anchor {
  const xs = anchors(viewport.width, frame.width);
  const ys = anchors(viewport.height, frame.height);
  const col = nearestIndex(position.x, xs) as Anchor["col"];
  const row = nearestIndex(position.y, ys) as Anchor["row"];
  if (col !== 1 || row !== 1) return { col, row };
  const side = Math.abs(position.x - xs[0]) <= Math.abs(position.x - xs[2]) ? 0 : 2;
  const end = Math.abs(position.y - ys[0]) <= Math.abs(position.y - ys[2]) ? 0 : 2;
  return Math.abs(position.x - xs[side]) < Math.abs(position.y - ys[end]) ? { col: side, row: 1 } : { col: 1, row: end };
}

export function anchorPosition(anchor: Anchor, frame: Size, viewport: Size): Point {
  return { x: anchors(viewport.width, frame.width)[anchor.col], y: anchors(viewport.height, frame.height)[anchor.row] };
}

export interface Snap {
  position: Point;
  anchor: Anchor;
}

export function snapPosition(position: Point, frame: Size, viewport: Size): Snap {
  const anchor = nearestAnchor(position, frame, viewport);
  return { anchor, position: anchorPosition(anchor, frame, viewport) };
}

/** Where a release leaves the window: carried by a fast flick, then snapped. */
export function releasePosition(position: Point, samples: readonly Sample[], frame: Size, viewport: Size): Snap {
  return snapPosition(flingFrom(position, samples, frame, viewport), frame, viewport);
}

/** After a resize of the frame or the page: a snapped window keeps its anchor, another stays inside. */
export function refit(position: Point, anchor: Anchor | null, frame: Size, viewport: Size): Point {
  return anchor ? anchorPosition(anchor, frame, viewport) : clampPosition(position, frame, viewport);
}
