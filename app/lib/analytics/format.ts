// How the reports write their numbers.
export const DASH = "—";

/** A whole percent, or a dash when there is nothing to divide by. */
export const percentText = (n: number, of: number): string => (of > 0 ? `${Math.round((n / of) * 100)}%` : DASH);

/** m:ss, or a dash for 0. */
export const minutesText = (seconds: number | null): string => {
  if (seconds === null || !(seconds > 0)) return DASH;
  const s = Math.round(seconds);
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
};

/** "—" (0), "<s>s" under a minute, "<m>m", or "<h>h <mm>m". */
export function talkText(seconds: number): string {
  if (!(seconds > 0)) return DASH;
  if (seconds < 60) return `${Math.round(seconds)}s`;
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}m`;
  return `${Math.floor(minutes / 60)}h ${String(minutes % 60).padStart(2, "0")}m`;
}
