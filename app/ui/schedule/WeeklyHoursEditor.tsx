import { cn } from "../foundations/cn";
import { Checkbox } from "../inputs/Checkbox";
import { TimeOfDayPicker } from "./TimeOfDayPicker";
import { dayIsInvalid, WEEK_DAYS, type DayChange, type WeekDay, type WeeklyHours } from "../../lib/schedule/weeklyHours";

const SHORT: Record<WeekDay, string> = { Monday: "Mon", Tuesday: "Tue", Wednesday: "Wed", Thursday: "Thu", Friday: "Fri", Saturday: "Sat", Sunday: "Sun" };

/** Seven rows, Monday first: a checkbox per day, and an open day's from and to times. */
export function WeeklyHoursEditor({ hours, onChange }: { hours: WeeklyHours; onChange: (day: WeekDay, change: DayChange) => void }) {
  return (
    <div className="flex flex-col divide-y divide-line" data-weekly-hours="">
      {WEEK_DAYS.map((day) => {
        const d = hours[day];
        const invalid = dayIsInvalid(d);
        return (
          <div key={day} className="flex min-h-11 items-center gap-3 py-1.5" data-day={day} data-invalid={invalid || undefined}>
            <button type="button" role="checkbox" aria-checked={d.open} aria-label={day} onClick={() => onChange(day, { closed: d.open })} className="flex items-center gap-2.5">
              <Checkbox checked={d.open} size="sm" />
              <span className="w-10 text-[13px] font-medium">{SHORT[day]}</span>
            </button>
            {d.open ? (
              <div className="ml-auto flex items-center gap-2">
                <TimeOfDayPicker label={`${day} opens`} value={d.from} onChange={(from) => onChange(day, { from })} invalid={invalid} />
                <span className="text-fg-subtle">–</span>
                <TimeOfDayPicker label={`${day} closes`} value={d.to} onChange={(to) => onChange(day, { to })} invalid={invalid} />
              </div>
            ) : (
              <span className="ml-auto text-[13px] text-fg-muted">Closed</span>
            )}
            {invalid && <span className={cn("sr-only")}>Closes before it opens</span>}
          </div>
        );
      })}
    </div>
  );
}
