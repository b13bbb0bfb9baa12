// The live window of a conversation: its line worked out again every minute
// while open, and flipped to closed exactly at the expiry, on the service's
// clock when the page knows it.
import { useEffect, useState } from "react";
import { serverNow } from "../../../lib/realtime/serverClock";
import { evaluateWindow, expiryOf, WINDOW_TICK_MS, type WindowLine } from "../model/window";

export const clockNow = () => serverNow() ?? Date.now();

export interface WindowState {
  line: WindowLine;
  open: boolean;
  now: number;
}

export function useWindow(expiry: unknown, now: () => number = clockNow): WindowState {
  const [at, setAt] = useState(now);
  const expiresAt = expiryOf(expiry);
  const line = evaluateWindow(expiresAt === null ? null : expiresAt, at);
  const open = line.kind !== "closed";

  useEffect(() => {
    setAt(now());
    if (expiresAt === null) return;
    const left = expiresAt - now();
    if (left <= 0) return;
    const tick = setInterval(() => setAt(now()), WINDOW_TICK_MS);
    // Our clock may run a little off the timer's; at the flip the line must read closed.
    const flip = setTimeout(() => setAt(Math.max(now(), expiresAt)), left);
    return () => {
      clearInterval(tick);
      clearTimeout(flip);
    };
  }, [expiresAt, now]);

  return { line, open, now: at };
}
