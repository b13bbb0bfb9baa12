// The palette's filter rules: the calls list's properties with "Number" (the
// workspace's numbers searched) first, joined by "and" only.
import { Q } from "@nozbe/watermelondb";
import {
  CALL_FILTER_ORDER,
  CALL_FILTER_PROPERTIES,
  dateBounds,
  filterToConditions,
  ruleValueIds,
  withRecordingPermission,
  type CallFilter,
  type FilterConfiguration,
  type FilterProperty,
} from "../../../lib/calls";

export const PALETTE_NUMBER_PROPERTY: FilterProperty = {
  key: "number",
  label: "Number",
  icon: "phone",
  operators: ["is_any_of"],
  value: { kind: "numbers" },
  defaultValue: "",
};

export const PALETTE_FILTER_ORDER = ["number", ...CALL_FILTER_ORDER.filter((key) => key !== "number")] as const;

export function paletteFilterConfiguration(canPlayRecordings: boolean): FilterConfiguration {
  return withRecordingPermission(
    { properties: { ...CALL_FILTER_PROPERTIES, number: PALETTE_NUMBER_PROPERTY }, order: PALETTE_FILTER_ORDER, defaultProperty: "date", offerOr: false },
    canPlayRecordings,
  );
}

export const PALETTE_CLEAR_TOOLTIP = "Remove every filter rule and search everything.";

/** The ids the Number rules name, or null when no Number rule names any (every number is searched). */
export function searchedNumberIds(filter: CallFilter): string[] | null {
  const ids = filter.rules.filter((r) => r.property === "number").flatMap((r) => ruleValueIds(r.value));
  return ids.length > 0 ? [...new Set(ids)] : null;
}

export const hasNumberRules = (filter: CallFilter) => filter.rules.some((r) => r.property === "number");

/** The call conditions of the rules other than Number, all required. */
export function paletteCallConditions(filter: CallFilter, configuration: FilterConfiguration, now: Date): Q.Where[] {
  return filterToConditions({ ...filter, conjunction: "and" }, now, { configuration, ruleConditions: { number: () => null } });
}

/** Texts follow only the date rule (created between its bounds) and the direction rule. */
export function paletteMessageConditions(filter: CallFilter, now: Date): Q.Where[] {
  const conditions: Q.Where[] = [];
  for (const rule of filter.rules) {
    if (rule.property === "date") {
      const bounds = dateBounds(rule.value, now);
      if (bounds) conditions.push(Q.where("created_at", Q.gte(bounds.from)), Q.where("created_at", Q.lt(bounds.to)));
    } else if (rule.property === "direction" && (rule.value === "incoming" || rule.value === "outgoing")) {
      const value = rule.value === "incoming" ? "inbound" : "outbound";
      conditions.push(Q.where("direction", rule.operator === "is_not" ? Q.notEq(value) : value));
    }
  }
  return conditions;
}
