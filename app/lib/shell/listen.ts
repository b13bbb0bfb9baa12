import { isDesktopShell } from "./detect";
import { shellPageObject, type UnlistenFn } from "./page-object";

const noop: UnlistenFn = () => {};

/**
 * Subscribes to a native event; the handler gets the payload. The shell's
 * subscription settles later, so an unsubscribe that comes first is
 * remembered and carried out as soon as it settles: no handler outlives
 * its owner.
 */
export function listenShell<T>(event: string, handler: (payload: T) => void): UnlistenFn {
  if (!isDesktopShell) return noop;
  const page = shellPageObject();
  if (!page) return noop;
  let cancelled = false;
  let unlisten: UnlistenFn | null = null;
  const subscription = (() => {
    try {
      return page.event.listen<T>(event, (e) => {
        if (!cancelled) handler(e.payload);
      });
    } catch (error) {
      return Promise.reject(error);
    }
  })();
  subscription.then(
    (fn) => {
      if (cancelled) fn();
      else unlisten = fn;
    },
    (error: unknown) => console.warn(`ring listener listen ${event} failed`, error),
  );
  return () => {
    if (cancelled) return;
    cancelled = true;
    if (unlisten) {
      unlisten();
      unlisten = null;
    }
  };
}
