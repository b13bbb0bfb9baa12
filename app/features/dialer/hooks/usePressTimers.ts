// Timed presses of the keypad: "0" held for 400 ms types "+", and Delete
// held deletes again after 400 ms and then every 60 ms.
import { useCallback, useEffect, useRef } from "react";

export const HOLD_MS = 400;
export const REPEAT_MS = 60;

/** "0" held → "+"; the click that ends the hold is swallowed. */
export function useHoldForPlus(enabled: boolean, type: (key: string) => void) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const held = useRef(false);
  const cancel = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => cancel, [cancel]);
  return {
    onPointerDown: () => {
      held.current = false;
      if (!enabled) return;
      cancel();
      timer.current = setTimeout(() => {
        timer.current = null;
        held.current = true;
        type("+");
      }, HOLD_MS);
    },
    onPointerUp: cancel,
    onPointerLeave: cancel,
    onPointerCancel: cancel,
    /** True when this click ends a hold that already typed "+". */
    swallowClick: () => {
      cancel();
      const was = held.current;
      held.current = false;
      return was;
    },
  };
}

/** Deletes at once, then again after 400 ms and every 60 ms while `canRepeat` holds. */
export function useRepeatPress(action: () => void, canRepeat: () => boolean) {
  const timeout = useRef<ReturnType<typeof setTimeout> | null>(null);
  const interval = useRef<ReturnType<typeof setInterval> | null>(null);
  const latest = useRef({ action, canRepeat });
  latest.current = { action, canRepeat };
  const stop = useCallback(() => {
    if (timeout.current !== null) clearTimeout(timeout.current);
    if (interval.current !== null) clearInterval(interval.current);
    timeout.current = null;
    interval.current = null;
  }, []);
  useEffect(() => stop, [stop]);
  return {
    onPointerDown: () => {
      stop();
      latest.current.action();
      timeout.current = setTimeout(() => {
        timeout.current = null;
        interval.current = setInterval(() => {
          if (!latest.current.canRepeat()) return stop();
          latest.current.action();
        }, REPEAT_MS);
        if (latest.current.canRepeat()) latest.current.action();
        else stop();
      }, HOLD_MS);
    },
    onPointerUp: stop,
    onPointerLeave: stop,
    onPointerCancel: stop,
  };
}
