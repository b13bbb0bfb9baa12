// Emptying a media element (no source, loaded again) makes it drop its media
// pipeline at once rather than when it is collected. Not while it is still
// opening its source: the desktop web engine's pipeline then changes state
// on the page's thread while its opening thread waits on that same thread,
// and the whole page stops (seen as a ring accepted in the toast that never
// connected). An element still opening is emptied once its opening settles.

const HAVE_METADATA = 1;
const NETWORK_LOADING = 2;
const SETTLED = ["loadedmetadata", "error", "abort"] as const;

/** Whether the element is opening its source: loading, with nothing of it read yet. */
export function stillOpening(el: HTMLMediaElement): boolean {
  return el.getAttribute("src") !== null && !el.error && el.networkState === NETWORK_LOADING && el.readyState < HAVE_METADATA;
}

/**
 * Empties the element now, or once it has opened its source; the result
 * calls off an emptying still waiting (the element is used again).
 */
export function letGoMedia(el: HTMLMediaElement): () => void {
  const empty = () => {
    el.removeAttribute("src");
    el.load();
  };
  if (!stillOpening(el)) {
    empty();
    return () => undefined;
  }
  const cancel = () => {
    for (const type of SETTLED) el.removeEventListener(type, settled);
  };
  const settled = () => {
    cancel();
    empty();
  };
  for (const type of SETTLED) el.addEventListener(type, settled);
  return cancel;
}
