import { useCallback, useEffect, useState } from "react";

export interface CountdownTimers {
  setInterval(callback: () => void, ms: number): unknown;
  clearInterval(handle: unknown): void;
}

const browserTimers: CountdownTimers = {
  setInterval: (callback, ms) => globalThis.setInterval(callback, ms),
  clearInterval: (handle) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>),
};

/**
 * Seconds left before something may be asked again: while above 0 it goes
 * down by one every second and stops at 0; `set` starts it afresh at any time.
 */
export function useCountdown(initialSeconds: number, timers: CountdownTimers = browserTimers): [number, (seconds: number) => void] {
  const [seconds, setSeconds] = useState(() => wholeSeconds(initialSeconds));
  // Each `set` starts a new second, so a count set mid-second lasts its full length.
  const [started, setStarted] = useState(0);
  const running = seconds > 0;
  useEffect(() => {
    if (!running) return;
    const handle = timers.setInterval(() => setSeconds((left) => Math.max(0, left - 1)), 1000);
    return () => timers.clearInterval(handle);
  }, [running, started, timers]);
  const set = useCallback((next: number) => {
    setSeconds(wholeSeconds(next));
    setStarted((count) => count + 1);
  }, []);
  return [seconds, set];
}

function wholeSeconds(value: number): number {
  return Number.isFinite(value) && value > 0 ? Math.ceil(value) : 0;
}
