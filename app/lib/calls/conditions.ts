// Rules of the call filter as local-database conditions.
import { Q } from "@nozbe/watermelondb";
import { contains } from "../db";
import { AI_RECEPTIONIST_ID, offeredRules, parseCustomRange, ruleValueIds, type CallFilter, type FilterConfiguration, type FilterRule } from "./filterModel";
import { isCallStatus, otherStatusesCondition, statusCondition, statusConditions } from "./status";

/** Local midnight `days` calendar days after the day of `d` (never a multiple of 24 hours: DST days differ). */
function dayAt(d: Date, days: number): number {
  return new Date(d.getFullYear(), d.getMonth(), d.getDate() + days).getTime();
}

/** [from, to) of a date value, or null when it is not a readable one. */
export function dateBounds(value: string, now: Date): { from: number; to: number } | null {
  const tomorrow = dayAt(now, 1);
  switch (value) {
    case "today":
      return { from: dayAt(now, 0), to: tomorrow };
    case "yesterday":
      return { from: dayAt(now, -1), to: dayAt(now, 0) };
    case "last_7":
      return { from: dayAt(now, -6), to: tomorrow };
    case "last_30":
      return { from: dayAt(now, -29), to: tomorrow };
    case "this_month":
      return { from: new Date(now.getFullYear(), now.getMonth(), 1).getTime(), to: tomorrow };
  }
  const range = parseCustomRange(value);
  if (!range) return null;
  const { start, end } = range;
  return { from: new Date(start.year, start.month - 1, start.day).getTime(), to: new Date(end.year, end.month - 1, end.day + 1).getTime() };
}

function wholeSeconds(value: string): number | null {
  const t = value.trim();
  if (t === "" || !/^\d+(\.\d+)?$/.test(t)) return null;
  return Number(t);
}

/** A rule's own conditions (all required); none when its value is not usable. */
export type RuleConditions = (rule: FilterRule, now: Date) => Q.Where[] | null;

const containing = (text: string, ...columns: string[]): Q.Where[] | null => {
  const t = text.trim();
  if (t === "") return null;
  const each = columns.map((c) => Q.where(c, contains(t)));
  return [each.length === 1 ? each[0]! : Q.or(...each)];
};

export const CALL_RULE_CONDITIONS: Record<string, RuleConditions> = {
  date: (rule, now) => {
    const bounds = dateBounds(rule.value, now);
    return bounds ? [Q.where("created_at", Q.gte(bounds.from)), Q.where("created_at", Q.lt(bounds.to))] : null;
  },
  direction: (rule) => {
    if (rule.value !== "incoming" && rule.value !== "outgoing") return null;
    return [Q.where("direction", rule.operator === "is_not" ? Q.notEq(rule.value) : rule.value)];
  },
  status: (rule) => {
    if (!isCallStatus(rule.value)) return null;
    return rule.operator === "is_not" ? [otherStatusesCondition(rule.value)] : statusConditions(rule.value);
  },
  answered_by: (rule) => {
    const ids = ruleValueIds(rule.value);
    const users = ids.filter((id) => id !== AI_RECEPTIONIST_ID);
    const ai = ids.includes(AI_RECEPTIONIST_ID);
    const byUser = users.length > 0 ? Q.where("call_user_id", Q.oneOf(users)) : null;
    if (byUser && ai) return [Q.or(byUser, statusCondition("ai"))];
    if (byUser) return [byUser];
    return ai ? statusConditions("ai") : null;
  },
  number: (rule) => (rule.operator === "contains" ? containing(rule.value, "phone_e164", "formatted_number") : null),
  duration: (rule) => {
    const n = wholeSeconds(rule.value);
    if (n === null) return null;
    if (rule.operator === "is_less_than") return [Q.where("duration", Q.lt(n))];
    if (rule.operator === "is_more_than") return [Q.where("duration", Q.gt(n))];
    return null;
  },
  recording: (rule) =>
    rule.value === "none"
      ? [Q.or(Q.where("recording_url", null), Q.where("duration", null), Q.where("duration", Q.lte(0)))]
      : [Q.where("recording_url", Q.notEq(null)), Q.where("duration", Q.gt(0))],
  summary: (rule) => containing(rule.value, "summary"),
  transcript: (rule) => containing(rule.value, "transcript_text"),
};

export interface FilterConditionOptions {
  /** Only the rules of properties this configuration offers count. */
  configuration?: FilterConfiguration;
  /** Conditions of extra properties (or replacements), by property key. */
  ruleConditions?: Record<string, RuleConditions>;
}

/**
 * The conditions of a filter at `now`: rules without a usable value are
 * skipped; the rest are all required ("and") or form one alternative ("or").
 * No conditions select every call.
 */
export function filterToConditions(filter: CallFilter, now: Date, options: FilterConditionOptions = {}): Q.Where[] {
  const rules = options.configuration ? offeredRules(filter, options.configuration).rules : filter.rules;
  const builders = { ...CALL_RULE_CONDITIONS, ...options.ruleConditions };
  const perRule = rules.map((rule) => builders[rule.property]?.(rule, now) ?? null).filter((c): c is Q.Where[] => c !== null && c.length > 0);
  if (perRule.length === 0) return [];
  if (filter.conjunction === "and" || perRule.length === 1) return perRule.flat();
  return [Q.or(...perRule.map((list) => (list.length === 1 ? list[0]! : Q.and(...list))))];
}
