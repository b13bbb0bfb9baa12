import { useSyncExternalStore } from "react";

/** Layouts switch to their narrow form at 639 px and below. */
export const narrowQuery = "(max-width: 639px)";

const subscribe = (onChange: () => void) => {
  if (typeof window === "undefined" || !window.matchMedia) return () => {};
  const mql = window.matchMedia(narrowQuery);
  mql.addEventListener("change", onChange);
  return () => mql.removeEventListener("change", onChange);
};

const snapshot = () => (typeof window !== "undefined" && window.matchMedia ? window.matchMedia(narrowQuery).matches : false);

export function useIsNarrow(): boolean {
  return useSyncExternalStore(subscribe, snapshot, () => false);
}
