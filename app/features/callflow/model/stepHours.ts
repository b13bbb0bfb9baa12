// A custom-hours step's days as the weekly hours editor works on them, and
// back. A day the step does not hold shows closed with 09:00–17:00 ready.
import { DEFAULT_FROM, DEFAULT_TO, hoursAndMinutes, WEEK_DAYS, type WeeklyHours } from "../../../lib/schedule/weeklyHours";
import { isFields } from "./fields";
import type { CanvasDay } from "./hoursDays";
import type { StepData } from "./stepData";

export function weekFromDays(days: unknown): WeeklyHours {
  const list = Array.isArray(days) ? days.filter(isFields) : [];
  const week = {} as WeeklyHours;
  for (const day of WEEK_DAYS) {
    const entry = list.find((d) => d.day === day);
    week[day] = {
      open: Boolean(entry) && entry!.closed !== true,
      from: hoursAndMinutes(entry?.from) ?? DEFAULT_FROM,
      to: hoursAndMinutes(entry?.to) ?? DEFAULT_TO,
    };
  }
  return week;
}

/** All seven days; a closed day keeps its times so opening it again restores them. */
export const daysFromWeek = (week: WeeklyHours): CanvasDay[] => WEEK_DAYS.map((day) => ({ day, closed: !week[day].open, from: week[day].from, to: week[day].to }));

/** Monday to Friday 09:00–17:00, the weekend closed. */
export const seedDays = (): CanvasDay[] => WEEK_DAYS.map((day, i) => ({ day, closed: i >= 5, from: DEFAULT_FROM, to: DEFAULT_TO }));

/**
 * Switching a step to its own hours: the days it already has, else the
 * working week; its own timezone, else the number's (none when the number
 * has none). Switching back only changes the source.
 */
export function hoursSourcePatch(data: StepData, source: "configured" | "custom", numberZone: string | null): Partial<StepData> {
  if (source === "configured") return { source };
  const hasDays = Array.isArray(data.days) && data.days.length > 0;
  const zone = typeof data.timezone === "string" && data.timezone !== "" ? data.timezone : numberZone;
  return { source, days: hasDays ? data.days : seedDays(), timezone: zone ?? null };
}
