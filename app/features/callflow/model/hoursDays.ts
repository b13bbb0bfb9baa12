// Days of a custom-hours step: {day, closed, from, to} with HH:MM in the
// canvas, {day_of_week, closed_all_day, from_time, to_time} with HH:MM:00 for
// the service.
import { hoursAndMinutes, WEEK_DAYS, type ServiceDay, type WeekDay } from "../../../lib/schedule/weeklyHours";
import { isFields } from "./fields";

export interface CanvasDay {
  day: WeekDay;
  closed: boolean;
  from?: string;
  to?: string;
}

const isWeekDay = (v: unknown): v is WeekDay => typeof v === "string" && (WEEK_DAYS as readonly string[]).includes(v);

/**
 * All seven days, Monday first. A day the step does not hold is shown closed,
 * so it is sent closed rather than left out; an open day without both times
 * goes without times.
 */
export function daysToService(value: unknown): ServiceDay[] {
  const list = Array.isArray(value) ? value.filter(isFields) : [];
  return WEEK_DAYS.map((day) => {
    const entry = list.find((d) => d.day === day);
    if (!entry || entry.closed === true) return { day_of_week: day, closed_all_day: true, from_time: null, to_time: null };
    const from = hoursAndMinutes(entry.from);
    const to = hoursAndMinutes(entry.to);
    return from && to
      ? { day_of_week: day, closed_all_day: false, from_time: `${from}:00`, to_time: `${to}:00` }
      : { day_of_week: day, closed_all_day: false, from_time: null, to_time: null };
  });
}

/** The service's days as the canvas keeps them, times cut to HH:MM; unknown days are dropped. */
export function daysFromService(value: unknown): CanvasDay[] {
  if (!Array.isArray(value)) return [];
  const out: CanvasDay[] = [];
  for (const entry of value) {
    if (!isFields(entry) || !isWeekDay(entry.day_of_week) || out.some((d) => d.day === entry.day_of_week)) continue;
    const day: CanvasDay = { day: entry.day_of_week, closed: entry.closed_all_day === true };
    const from = hoursAndMinutes(entry.from_time);
    const to = hoursAndMinutes(entry.to_time);
    if (from) day.from = from;
    if (to) day.to = to;
    out.push(day);
  }
  return out;
}
