import type { TimeInput } from "../time/relativeTime";

export type DndKey = "off" | "2h" | "5h" | "eod";

export interface DndOption {
  actionKey: DndKey;
  label: string;
  /** The end time for an option chosen at `now`; null switches it off. */
  ends: (now: Date) => Date | null;
}

const endOfDay = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59, 999);

export const dndOptions: readonly DndOption[] = [
  { actionKey: "off", label: "Off", ends: () => null },
  { actionKey: "2h", label: "For 2 hours", ends: (now) => new Date(now.getTime() + 7_200_000) },
  { actionKey: "5h", label: "For 5 hours", ends: (now) => new Date(now.getTime() + 18_000_000) },
  { actionKey: "eod", label: "Until end of day", ends: endOfDay },
];

const parse = (until: TimeInput): Date | null => {
  if (until === null || until === undefined || until === "") return null;
  const d = until instanceof Date ? until : new Date(until);
  return Number.isNaN(d.getTime()) ? null : d;
};

const sameDay = (a: Date, b: Date) =>
  a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();

export function isTimedOn(until: TimeInput, now: Date = new Date()): boolean {
  const end = parse(until);
  return end !== null && end.getTime() > now.getTime();
}

/** The option a stored end time corresponds to; null for a custom end. */
export function timedOptionKey(until: TimeInput, now: Date = new Date()): "off" | "eod" | null {
  if (!isTimedOn(until, now)) return "off";
  return parse(until)!.getTime() === endOfDay(now).getTime() ? "eod" : null;
}

export function timedLabel(until: TimeInput, now: Date = new Date(), locale?: string): string {
  if (!isTimedOn(until, now)) return "Off";
  const end = parse(until)!;
  if (end.getTime() === endOfDay(now).getTime()) return "Until end of day";
  const time = end.toLocaleTimeString(locale, { hour: "numeric", minute: "2-digit" });
  if (sameDay(end, now)) return `Until ${time}`;
  const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  if (sameDay(end, tomorrow)) return `Until tomorrow ${time}`;
  const weekday = end.toLocaleDateString(locale, { weekday: "short" });
  return `Until ${weekday} ${time}`;
}
