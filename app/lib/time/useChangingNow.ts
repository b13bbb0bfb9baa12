// The time a label on screen is drawn at, renewed only when the label changes
// (see followChanges).
import { useEffect, useState } from "react";
import { followChanges, pageTickEnv, type TickEnv } from "./followChanges";

/**
 * `nextChange` null: no clock runs (nothing shown moves). Keep `clock` and `nextChange` stable (module functions, useCallback).
 */
export function useChangingNow(clock: () => number, nextChange: ((now: number) => number | null) | null, env: TickEnv = pageTickEnv): number {
  const [now, setNow] = useState(clock);
  useEffect(() => {
    if (nextChange === null) return;
    setNow(clock());
    return followChanges(clock, nextChange, setNow, env);
  }, [clock, nextChange, env]);
  return now;
}
