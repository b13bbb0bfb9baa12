// Whole seconds since a start time, re-rendered at each whole-second
// boundary counted from the start; the service's clock when known.
import { useEffect, useState } from "react";
import { serverNow } from "../../../lib/realtime";
import { formatDuration } from "./duration";

export function elapsedSeconds(startMs: number | null | undefined, now: number): number | undefined {
  if (startMs === null || startMs === undefined || now < startMs) return undefined;
  return Math.floor((now - startMs) / 1000);
}

const pageClock = () => serverNow() ?? Date.now();

export function useElapsedSeconds(startMs: number | null | undefined, clock: () => number = pageClock): number | undefined {
  const [, setTick] = useState(0);
  useEffect(() => {
    if (startMs === null || startMs === undefined) return;
    let timer: ReturnType<typeof setTimeout>;
    const schedule = () => {
      const now = clock();
      const wait = now < startMs ? startMs - now : 1000 - ((now - startMs) % 1000);
      timer = setTimeout(() => {
        setTick((n) => n + 1);
        schedule();
      }, wait);
    };
    schedule();
    return () => clearTimeout(timer);
  }, [startMs, clock]);
  return elapsedSeconds(startMs, clock());
}

export { formatDuration as formatElapsed };
