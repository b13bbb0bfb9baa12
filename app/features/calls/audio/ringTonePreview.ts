// The settings screen's preview of the ring tone: once from the start.
import type { Ringtone } from "./ringtone";

/** Plays the "web" ring tone once; the result stops it. `onEnd` runs on end or pause. */
export async function previewRingTone(ringtone: Ringtone, onEnd: () => void): Promise<() => void> {
  const url = await ringtone.urlFor("web");
  if (!url) {
    onEnd();
    return () => undefined;
  }
  await ringtone.playOnce(url, onEnd).catch(() => onEnd());
  return () => ringtone.stop();
}
