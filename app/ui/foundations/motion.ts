// The system's wish for less motion, and scrolling started from code (a
// "Scroll to bottom" button, a jump to a match): it glides where that helps
// the eye follow, and jumps where less motion is asked for. The kit's
// stylesheet calms scrolling set in CSS, but a `behavior: "smooth"` passed to
// the DOM animates whatever the CSS says.

export const REDUCED_MOTION_QUERY = "(prefers-reduced-motion: reduce)";

type MotionWindow = Pick<Window, "matchMedia">;

const currentWindow = (): MotionWindow | null => (typeof window !== "undefined" && typeof window.matchMedia === "function" ? window : null);

/** Whether the system asks for less motion (false where that cannot be asked). */
export function prefersReducedMotion(win: MotionWindow | null = currentWindow()): boolean {
  return win?.matchMedia(REDUCED_MOTION_QUERY).matches ?? false;
}

/** "smooth", or "instant" where the system asks for less motion. */
export function glideBehavior(win: MotionWindow | null = currentWindow()): ScrollBehavior {
  return prefersReducedMotion(win) ? "instant" : "smooth";
}

/** Scrolls `el` to a position, gliding unless less motion is asked for. */
export function glideTo(el: Element, to: Omit<ScrollToOptions, "behavior">, win: MotionWindow | null = currentWindow()): void {
  el.scrollTo({ ...to, behavior: glideBehavior(win) });
}

/** Brings `el` into view, gliding unless less motion is asked for. */
export function glideIntoView(el: Element, to: Omit<ScrollIntoViewOptions, "behavior"> = {}, win: MotionWindow | null = currentWindow()): void {
  el.scrollIntoView({ ...to, behavior: glideBehavior(win) });
}
