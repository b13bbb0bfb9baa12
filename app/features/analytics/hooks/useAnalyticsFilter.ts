// The page's filter: the call-history rules, starting from (and cleared back
// to) the last 30 days.
import { useMemo } from "react";
import { callFilterConfiguration, useFilterState, type CallFilter, type FilterState } from "../../../lib/calls";
import { usePermissions } from "../../../lib/profile";
import { DEFAULT_DATE_VALUE } from "../../../lib/analytics";

export const DEFAULT_FILTER: CallFilter = { conjunction: "and", rules: [{ id: "analytics-date", property: "date", operator: "is_within", value: DEFAULT_DATE_VALUE }] };

/** More than one rule, or its one rule is not the last 30 days. */
export function filterIsSet(filter: CallFilter): boolean {
  if (filter.rules.length !== 1) return filter.rules.length > 1;
  const [rule] = filter.rules;
  return !(rule!.property === "date" && rule!.value === DEFAULT_DATE_VALUE);
}

export function useAnalyticsFilter(): FilterState {
  const { canPlayRecordings } = usePermissions();
  const configuration = useMemo(() => callFilterConfiguration({ canPlayRecordings }), [canPlayRecordings]);
  const state = useFilterState(configuration, DEFAULT_FILTER);
  return useMemo(
    () => ({
      ...state,
      active: filterIsSet(state.filter),
      clear: () => {
        state.clear();
        state.narrowTo("date", DEFAULT_DATE_VALUE);
      },
    }),
    [state],
  );
}
