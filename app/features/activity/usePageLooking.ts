// Whether someone is looking at the page: visible and focused. A hidden
// window (the desktop shell hides it on close) or one behind another does not
// count, so nothing is marked read then.
import { useSyncExternalStore } from "react";

export const pageLooking = () => typeof document === "undefined" || (document.visibilityState === "visible" && document.hasFocus());

function subscribe(onChange: () => void): () => void {
  document.addEventListener("visibilitychange", onChange);
  window.addEventListener("focus", onChange);
  window.addEventListener("blur", onChange);
  return () => {
    document.removeEventListener("visibilitychange", onChange);
    window.removeEventListener("focus", onChange);
    window.removeEventListener("blur", onChange);
  };
}

export function usePageLooking(): boolean {
  return useSyncExternalStore(subscribe, pageLooking, () => true);
}
