// The live window of a conversation: its line worked out again at each
// moment it changes while open (the count of minutes, the close exactly at
// the expiry), on the service's clock when the page knows it.
import { useCallback } from "react";
import { serverNow } from "../../../lib/realtime/serverClock";
import { useChangingNow } from "../../../lib/time/useChangingNow";
import { evaluateWindow, expiryOf, nextWindowChange, type WindowLine } from "../model/window";

export const clockNow = () => serverNow() ?? Date.now();

export interface WindowState {
  line: WindowLine;
  open: boolean;
  now: number;
}

export function useWindow(expiry: unknown, now: () => number = clockNow): WindowState {
  const expiresAt = expiryOf(expiry);
  const next = useCallback((at: number) => (expiresAt === null ? null : nextWindowChange(expiresAt, at)), [expiresAt]);
  const at = useChangingNow(now, expiresAt === null ? null : next);
  const line = evaluateWindow(expiresAt, at);
  return { line, open: line.kind !== "closed", now: at };
}
