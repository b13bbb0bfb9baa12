// A touch press held still opens the row menu; the release that follows (and
// the click it would make) must not also select the row.
import { useEffect, useRef } from "react";

export const LONG_PRESS_MS = 450;
export const LONG_PRESS_SLOP_PX = 8;
export const SWALLOW_LAPSE_MS = 1500;

const SWALLOWED = ["pointerup", "touchend", "mouseup", "click"] as const;

/** Swallows the next pointer-up, touch-end, mouse-up or click anywhere (each once), for at most 1500 ms. */
export function swallowNextRelease(target: Document = document): () => void {
  const pending = new Set<string>(SWALLOWED);
  const stop = (event: Event) => {
    if (!pending.has(event.type)) return;
    event.preventDefault();
    event.stopPropagation();
    pending.delete(event.type);
    if (event.type === "click" || pending.size === 0) done();
  };
  const done = () => {
    clearTimeout(timer);
    for (const type of SWALLOWED) target.removeEventListener(type, stop, true);
  };
  for (const type of SWALLOWED) target.addEventListener(type, stop, true);
  const timer = setTimeout(done, SWALLOW_LAPSE_MS);
  return done;
}

export function useLongPress(onLongPress: () => void) {
  const start = useRef<{ x: number; y: number; timer: ReturnType<typeof setTimeout> } | null>(null);
  const callback = useRef(onLongPress);
  callback.current = onLongPress;
  const cancel = () => {
    if (start.current) clearTimeout(start.current.timer);
    start.current = null;
  };
  useEffect(() => cancel, []);
  return {
    onPointerDown(event: React.PointerEvent) {
      if (event.pointerType !== "touch") return;
      cancel();
      const timer = setTimeout(() => {
        start.current = null;
        swallowNextRelease();
        callback.current();
      }, LONG_PRESS_MS);
      start.current = { x: event.clientX, y: event.clientY, timer };
    },
    onPointerMove(event: React.PointerEvent) {
      const s = start.current;
      if (s && Math.hypot(event.clientX - s.x, event.clientY - s.y) > LONG_PRESS_SLOP_PX) cancel();
    },
    onPointerUp: cancel,
    onPointerCancel: cancel,
  };
}
