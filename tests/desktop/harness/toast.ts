import { steadyPicture } from "./screenshot";

/** The toast window's size and where its two buttons are drawn. */
export const TOAST_SIZE = { width: 340, height: 132 };
export const TOAST_ACCEPT_AT = { x: 250, y: 99 };
export const TOAST_DECLINE_AT = { x: 90, y: 99 };

const ACCEPT_GREEN = "32d74b";
const DECLINE_RED = "ff453a";

function colourAt(pixels: Buffer, { x, y }: { x: number; y: number }): string {
  const at = (y * TOAST_SIZE.width + x) * 3;
  return pixels.subarray(at, at + 3).toString("hex");
}

/**
 * Waits until the shown toast offers its ring: both buttons drawn in their
 * full colours, which they have only while the page holds a ring (before its
 * page has loaded, or between an answer and the next ring, they are off and
 * a press there does nothing). A user presses what the toast shows; so do the
 * cases.
 */
export async function toastOffersRing(toast: number): Promise<Buffer> {
  return steadyPicture(toast, (pixels) => colourAt(pixels, TOAST_ACCEPT_AT) === ACCEPT_GREEN && colourAt(pixels, TOAST_DECLINE_AT) === DECLINE_RED);
}
