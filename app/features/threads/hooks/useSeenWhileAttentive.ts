import { useEffect } from "react";

const pageAttentive = () => typeof document !== "undefined" && document.visibilityState === "visible" && document.hasFocus();

/**
 * Marks an open thread seen only while the page is visible and focused: at
 * once, again as entries arrive, and when the page comes back into view or
 * focus. A thread left open in a background tab is not seen.
 */
export function useSeenWhileAttentive(markSeen: (() => void) | undefined, open: boolean, count: number) {
  useEffect(() => {
    if (!markSeen || !open) return;
    const mark = () => {
      if (pageAttentive()) markSeen();
    };
    mark();
    window.addEventListener("focus", mark);
    document.addEventListener("visibilitychange", mark);
    return () => {
      window.removeEventListener("focus", mark);
      document.removeEventListener("visibilitychange", mark);
    };
  }, [markSeen, open, count]);
}
