const pad = (n: number) => String(n).padStart(2, "0");

/** "00:00" under a second; "mm:ss"; "h:mm:ss" from an hour on. */
export function callDurationText(seconds: number | null | undefined): string {
  const total = typeof seconds === "number" && Number.isFinite(seconds) ? Math.floor(seconds) : 0;
  if (total < 1) return "00:00";
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const rest = total % 60;
  return hours > 0 ? `${hours}:${pad(minutes)}:${pad(rest)}` : `${pad(minutes)}:${pad(rest)}`;
}
