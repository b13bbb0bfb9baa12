// The 24-hour customer-service window: how much of it is left, and the line
// the thread shows above the composer.

import { sentWhen } from "../templates/model/when";

export type WindowLine = { kind: "none" } | { kind: "closing"; remaining: string } | { kind: "closed"; closedAt: number | null };

/** More than this many minutes left and the thread says nothing about the window. */
export const WINDOW_QUIET_MINUTES = 360;

/** The expiry as epoch milliseconds; null when missing or unreadable. */
export function expiryOf(value: unknown): number | null {
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value !== "string" || value.trim() === "") return null;
  const ms = Date.parse(value);
  return Number.isFinite(ms) ? ms : null;
}

/** "{m} m", "{h} h" or "{h} h {m} m". */
export function remainingText(minutes: number): string {
  const h = Math.floor(minutes / 60);
  const m = minutes % 60;
  if (h === 0) return `${m} m`;
  return m === 0 ? `${h} h` : `${h} h ${m} m`;
}

export function evaluateWindow(expiry: unknown, now: number): WindowLine {
  const at = expiryOf(expiry);
  if (at === null) return { kind: "closed", closedAt: null };
  if (at <= now) return { kind: "closed", closedAt: at };
  const left = at - now;
  if (left > WINDOW_QUIET_MINUTES * 60_000) return { kind: "none" };
  return { kind: "closing", remaining: remainingText(Math.max(1, Math.ceil(left / 60_000))) };
}

export const isOpen = (line: WindowLine) => line.kind !== "closed";

/** When the window's line next reads otherwise: it starts counting, counts a minute down, or closes; null once closed. */
export function nextWindowChange(expiresAt: number, now: number): number | null {
  const left = expiresAt - now;
  if (left <= 0) return null;
  const quiet = WINDOW_QUIET_MINUTES * 60_000;
  if (left > quiet) return expiresAt - quiet;
  return expiresAt - (Math.ceil(left / 60_000) - 1) * 60_000;
}

/** "today", "yesterday" or "on {day label}" in the viewer's time zone, as the thread's day captions write the day. */
export function closedWhen(closedAt: number, now: number): string {
  return sentWhen(new Date(closedAt), new Date(now));
}

/** The line above the composer, or null when there is nothing to say. */
export function windowLineText(line: WindowLine, now: number): string | null {
  if (line.kind === "closing") return `You can reply freely for another ${line.remaining}`;
  if (line.kind === "closed" && line.closedAt !== null) return `The 24-hour window closed ${closedWhen(line.closedAt, now)}`;
  return null;
}
