// Business-hours presets the window offers, found from and turned into the
// weekly schedule.
import { hoursAndMinutes, WEEK_DAYS, type WeeklyHours, type WeekDay } from "../../../lib/schedule/weeklyHours";

export type PresetId = "always" | "weekdays" | "weekdays-sat" | "custom";

export const PRESET_LABEL: Record<PresetId, string> = {
  always: "Always open",
  weekdays: "Mon–Fri · 9–5",
  "weekdays-sat": "Mon–Sat · 9–5",
  custom: "Custom hours",
};

const OPEN_DAYS: Record<"weekdays" | "weekdays-sat", readonly WeekDay[]> = {
  weekdays: ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday"],
  "weekdays-sat": ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"],
};

function matches(week: WeeklyHours, preset: "weekdays" | "weekdays-sat"): boolean {
  return WEEK_DAYS.every((day) => {
    const d = week[day];
    if (!OPEN_DAYS[preset].includes(day)) return !d.open;
    return d.open && hoursAndMinutes(d.from) === "09:00" && hoursAndMinutes(d.to) === "17:00";
  });
}

/** Switched-off hours are "always"; weekdays are tried before Saturday too. */
export function presetOf(enabled: boolean, week: WeeklyHours): PresetId {
  if (!enabled) return "always";
  if (matches(week, "weekdays")) return "weekdays";
  if (matches(week, "weekdays-sat")) return "weekdays-sat";
  return "custom";
}

/** The schedule a weekday preset saves. */
export function presetWeek(preset: "weekdays" | "weekdays-sat"): WeeklyHours {
  const week = {} as WeeklyHours;
  for (const day of WEEK_DAYS) week[day] = { open: OPEN_DAYS[preset].includes(day), from: "09:00", to: "17:00" };
  return week;
}

/** The choices of the selector: "Custom hours" only while the hours match no preset. */
export function presetChoices(current: PresetId): PresetId[] {
  return current === "custom" ? ["always", "weekdays", "weekdays-sat", "custom"] : ["always", "weekdays", "weekdays-sat"];
}
