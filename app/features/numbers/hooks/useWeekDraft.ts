import { useMemo, useRef, useState } from "react";
import { applyDayChange, weekFromService, weekIsValid, WEEK_DAYS, type DayChange, type WeekDay, type WeeklyHours } from "../../../lib/schedule";

type Kept = Partial<Record<WeekDay, { from: string; to: string }>>;

/**
 * The week as shown: the stored days, closed days with the times they had
 * when closed here, and while edits are on their way (or a day closes
 * before it opens) the edited week.
 */
export function useWeekDraft(days: unknown, write: (week: WeeklyHours) => Promise<unknown>) {
  const kept = useRef<Kept>({});
  const [draft, setDraft] = useState<WeeklyHours | null>(null);
  const inFlight = useRef(0);
  const stored = useMemo(() => {
    const week = weekFromService(days);
    for (const day of WEEK_DAYS) {
      const times = kept.current[day];
      if (!week[day].open && times) week[day] = { open: false, ...times };
    }
    return week;
  }, [days]);
  const shown = draft ?? stored;
  const change = (day: WeekDay, c: DayChange) => {
    if ("closed" in c && c.closed) kept.current[day] = { from: shown[day].from, to: shown[day].to };
    const next = applyDayChange(shown, day, c);
    setDraft(next);
    if (!weekIsValid(next)) return;
    inFlight.current += 1;
    void write(next).finally(() => {
      inFlight.current -= 1;
      if (inFlight.current === 0) setDraft((d) => (d && weekIsValid(d) ? null : d));
    });
  };
  return { shown, change };
}

