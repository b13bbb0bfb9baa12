// The call filter: rules of property, operator and value, joined by "and" or
// "or", and the configuration that says which properties a screen offers.
import { CALL_STATUSES, STATUS_LABELS } from "./status";

export type Conjunction = "and" | "or";

export interface FilterRule {
  id: string;
  property: string;
  operator: string;
  value: string;
}

export interface CallFilter {
  conjunction: Conjunction;
  rules: FilterRule[];
}

export const EMPTY_FILTER: CallFilter = { conjunction: "and", rules: [] };

export type FilterIcon = "calendar" | "direction" | "status" | "person" | "hash" | "clock" | "recording" | "summary" | "transcript" | "phone";

export interface FilterOption {
  value: string;
  label: string;
}

export type FilterValue =
  | { kind: "options"; options: FilterOption[] }
  | { kind: "date" }
  | { kind: "people" }
  | { kind: "numbers" }
  | { kind: "text"; placeholder: string }
  | { kind: "seconds"; placeholder: string };

export interface FilterProperty {
  key: string;
  label: string;
  icon: FilterIcon;
  operators: string[];
  value: FilterValue;
  defaultValue: string;
}

export interface FilterConfiguration {
  properties: Readonly<Record<string, FilterProperty>>;
  /** The properties offered, in order. */
  order: readonly string[];
  /** The property of a new rule; the first in the order when absent. */
  defaultProperty?: string;
  /** Whether rules may be joined by "or" (yes when absent). */
  offerOr?: boolean;
}

export const OPERATOR_LABELS: Record<string, string> = {
  is_within: "is within",
  is: "is",
  is_not: "is not",
  is_any_of: "is any of",
  contains: "contains",
  is_more_than: "is more than",
  is_less_than: "is less than",
};

export const DATE_PRESETS: FilterOption[] = [
  { value: "today", label: "Today" },
  { value: "yesterday", label: "Yesterday" },
  { value: "last_7", label: "Last 7 days" },
  { value: "last_30", label: "Last 30 days" },
  { value: "this_month", label: "This month" },
];

export const AI_RECEPTIONIST_ID = "ai_receptionist";

export const CALL_FILTER_PROPERTIES: Readonly<Record<string, FilterProperty>> = {
  date: { key: "date", label: "Date", icon: "calendar", operators: ["is_within"], value: { kind: "date" }, defaultValue: "last_7" },
  direction: {
    key: "direction",
    label: "Direction",
    icon: "direction",
    operators: ["is", "is_not"],
    value: { kind: "options", options: [{ value: "incoming", label: "Incoming" }, { value: "outgoing", label: "Outgoing" }] },
    defaultValue: "incoming",
  },
  status: {
    key: "status",
    label: "Status",
    icon: "status",
    operators: ["is", "is_not"],
    value: { kind: "options", options: CALL_STATUSES.map((s) => ({ value: s, label: STATUS_LABELS[s] })) },
    defaultValue: "missed",
  },
  answered_by: { key: "answered_by", label: "Answered by", icon: "person", operators: ["is_any_of"], value: { kind: "people" }, defaultValue: "" },
  number: { key: "number", label: "Number", icon: "hash", operators: ["contains"], value: { kind: "text", placeholder: "Phone number" }, defaultValue: "" },
  duration: { key: "duration", label: "Duration", icon: "clock", operators: ["is_more_than", "is_less_than"], value: { kind: "seconds", placeholder: "Seconds" }, defaultValue: "" },
  recording: {
    key: "recording",
    label: "Recording",
    icon: "recording",
    operators: ["is"],
    value: { kind: "options", options: [{ value: "has", label: "Has recording" }, { value: "none", label: "No recording" }] },
    defaultValue: "has",
  },
  summary: { key: "summary", label: "Summary contains", icon: "summary", operators: ["contains"], value: { kind: "text", placeholder: "Text" }, defaultValue: "" },
  transcript: { key: "transcript", label: "Transcript contains", icon: "transcript", operators: ["contains"], value: { kind: "text", placeholder: "Text" }, defaultValue: "" },
};

export const CALL_FILTER_ORDER = ["date", "direction", "status", "answered_by", "number", "duration", "recording", "summary", "transcript"] as const;

/** Properties that read recordings, summaries or transcripts: offered only to users who may play recordings. */
export const RECORDING_PROPERTIES: readonly string[] = ["recording", "summary", "transcript"];

/** Leaves the recording, summary and transcript properties out without the permission. */
export function withRecordingPermission(configuration: FilterConfiguration, canPlayRecordings: boolean): FilterConfiguration {
  if (canPlayRecordings) return configuration;
  return { ...configuration, order: configuration.order.filter((key) => !RECORDING_PROPERTIES.includes(key)) };
}

/** The calls list's configuration. */
export function callFilterConfiguration({ canPlayRecordings }: { canPlayRecordings: boolean }): FilterConfiguration {
  return withRecordingPermission({ properties: CALL_FILTER_PROPERTIES, order: CALL_FILTER_ORDER }, canPlayRecordings);
}

export function defaultPropertyKey(configuration: FilterConfiguration): string {
  const wanted = configuration.defaultProperty;
  return wanted && configuration.order.includes(wanted) ? wanted : (configuration.order[0] ?? "");
}

/** A filter with only the rules the configuration offers. */
export function offeredRules(filter: CallFilter, configuration: FilterConfiguration): CallFilter {
  const rules = filter.rules.filter((r) => configuration.order.includes(r.property) && configuration.properties[r.property] !== undefined);
  return rules.length === filter.rules.length ? filter : { ...filter, rules };
}

// A custom range is "custom:" + start + ".." + end, both YYYY-MM-DD.
const CUSTOM = /^custom:(\d{4})-(\d{2})-(\d{2})\.\.(\d{4})-(\d{2})-(\d{2})$/;

export interface CalendarDay {
  year: number;
  /** 1 to 12 */
  month: number;
  day: number;
}

function realDay(year: number, month: number, day: number): CalendarDay | null {
  const d = new Date(year, month - 1, day);
  return d.getFullYear() === year && d.getMonth() === month - 1 && d.getDate() === day ? { year, month, day } : null;
}

/** The days of a custom range, or null when the value is not a readable range. */
export function parseCustomRange(value: string): { start: CalendarDay; end: CalendarDay } | null {
  const m = CUSTOM.exec(value);
  if (!m) return null;
  const [sy, sm, sd, ey, em, ed] = m.slice(1).map(Number) as [number, number, number, number, number, number];
  const start = realDay(sy, sm, sd);
  const end = realDay(ey, em, ed);
  if (!start || !end) return null;
  const order = new Date(sy, sm - 1, sd).getTime() <= new Date(ey, em - 1, ed).getTime();
  return order ? { start, end } : null;
}

const iso = (d: CalendarDay) => `${d.year}-${String(d.month).padStart(2, "0")}-${String(d.day).padStart(2, "0")}`;

export function customRangeValue(start: string, end: string): string {
  return `custom:${start}..${end}`;
}

export function customRangeDates(value: string): { start: string; end: string } | null {
  const range = parseCustomRange(value);
  return range ? { start: iso(range.start), end: iso(range.end) } : null;
}

const SHORT_MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"];

/** "3 Dec – 5 Dec 2026"; the start's year only when it differs from the end's. */
export function customRangeLabel(value: string): string | null {
  const range = parseCustomRange(value);
  if (!range) return null;
  const { start, end } = range;
  const startText = `${start.day} ${SHORT_MONTHS[start.month - 1]}${start.year !== end.year ? ` ${start.year}` : ""}`;
  return `${startText} – ${end.day} ${SHORT_MONTHS[end.month - 1]} ${end.year}`;
}

export interface ValueLabelNames {
  /** Names of people by id ("ai_receptionist" included). */
  people?: ReadonlyMap<string, string>;
  /** Names of the workspace's numbers by id. */
  numbers?: ReadonlyMap<string, string>;
}

export const NOTHING_CHOSEN = "Select…";

const splitIds = (value: string) =>
  value
    .split(",")
    .map((s) => s.trim())
    .filter(Boolean);

/** The text a rule's value editor shows. */
export function valueLabel(property: FilterProperty, value: string, names: ValueLabelNames = {}): string {
  switch (property.value.kind) {
    case "options":
      return property.value.options.find((o) => o.value === value)?.label ?? NOTHING_CHOSEN;
    case "date":
      return DATE_PRESETS.find((o) => o.value === value)?.label ?? customRangeLabel(value) ?? NOTHING_CHOSEN;
    case "people": {
      const chosen = splitIds(value).map((id) => (id === AI_RECEPTIONIST_ID ? "AI receptionist" : names.people?.get(id))).filter(Boolean);
      return chosen.length > 0 ? chosen.join(", ") : NOTHING_CHOSEN;
    }
    case "numbers": {
      const chosen = splitIds(value).map((id) => names.numbers?.get(id)).filter(Boolean);
      return chosen.length > 0 ? chosen.join(", ") : "All numbers";
    }
    case "seconds":
      return value.trim() !== "" ? `${value.trim()}s` : property.value.placeholder;
    case "text":
      return value.trim() !== "" ? value : property.value.placeholder;
  }
}

export { splitIds as ruleValueIds };
