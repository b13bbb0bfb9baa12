import { useSyncExternalStore } from "react";

const subscribeNever = () => () => {};

/**
 * False while React hydrates the host page (whose markup is the hydrate
 * fallback, built once at build time), true on every render after it. A view
 * that differs from that markup renders it first, so hydration finds what it
 * expects and the view follows at once.
 */
export function useHydrated(): boolean {
  return useSyncExternalStore(
    subscribeNever,
    () => true,
    () => false,
  );
}
