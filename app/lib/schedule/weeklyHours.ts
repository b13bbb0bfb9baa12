// The weekly schedule as the editor shows it, and its service form.

export const WEEK_DAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"] as const;
export type WeekDay = (typeof WEEK_DAYS)[number];

export interface DayHours {
  open: boolean;
  from: string;
  to: string;
}
export type WeeklyHours = Record<WeekDay, DayHours>;
export type DayChange = { closed: boolean } | { from: string } | { to: string };

export interface ServiceDay {
  day_of_week: WeekDay;
  closed_all_day: boolean;
  from_time: string | null;
  to_time: string | null;
}

export const DEFAULT_FROM = "09:00";
export const DEFAULT_TO = "17:00";

const pad = (n: number) => String(n).padStart(2, "0");

/** "9:0:00" → "09:00"; null for text that holds no time. */
export function hoursAndMinutes(value: unknown): string | null {
  if (typeof value !== "string") return null;
  const m = /^(\d{1,2}):(\d{1,2})/.exec(value.trim());
  if (!m) return null;
  const h = Number(m[1]);
  const min = Number(m[2]);
  if (h > 23 || min > 59) return null;
  return `${pad(h)}:${pad(min)}`;
}

/** The editor form of stored day entries: a day without an entry, or closed, is closed with its times ready. */
export function weekFromService(days: unknown): WeeklyHours {
  const list = Array.isArray(days) ? (days as Array<Partial<ServiceDay>>) : [];
  const week = {} as WeeklyHours;
  for (const day of WEEK_DAYS) {
    const entry = list.find((d) => d && d.day_of_week === day);
    week[day] = {
      open: Boolean(entry) && entry!.closed_all_day !== true,
      from: hoursAndMinutes(entry?.from_time) ?? DEFAULT_FROM,
      to: hoursAndMinutes(entry?.to_time) ?? DEFAULT_TO,
    };
  }
  return week;
}

/** All seven day entries; closed days carry no times. */
export function weekToService(week: WeeklyHours): ServiceDay[] {
  return WEEK_DAYS.map((day) => {
    const d = week[day];
    return d.open
      ? { day_of_week: day, closed_all_day: false, from_time: d.from, to_time: d.to }
      : { day_of_week: day, closed_all_day: true, from_time: null, to_time: null };
  });
}

/** A toggle flips the day keeping its times; a new time opens the day. */
export function applyDayChange(week: WeeklyHours, day: WeekDay, change: DayChange): WeeklyHours {
  const d = week[day];
  if ("closed" in change) return { ...week, [day]: { ...d, open: !change.closed } };
  if ("from" in change) return { ...week, [day]: { ...d, open: true, from: change.from } };
  return { ...week, [day]: { ...d, open: true, to: change.to } };
}

/** An open day whose closing time is not after its opening time. */
export function dayIsInvalid(d: DayHours): boolean {
  return d.open && d.to <= d.from;
}

export function weekIsValid(week: WeeklyHours): boolean {
  return WEEK_DAYS.every((day) => !dayIsInvalid(week[day]));
}

/** Every half hour of the day, "00:00" to "23:30". */
export const TIME_CHOICES: readonly string[] = Array.from({ length: 48 }, (_, i) => `${pad(Math.floor(i / 2))}:${i % 2 === 0 ? "00" : "30"}`);
