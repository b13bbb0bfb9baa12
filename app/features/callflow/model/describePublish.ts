// Who published a version and when, in the words of the banner and the
// conflict dialog: "Sam published this call flow at 3:07 pm".
import type { CallFlowVersionInfo } from "./record";

export interface PublishDescription {
  who: string;
  when: string;
}

export interface DescribeOptions {
  /** The user's locale; the page's own when absent. */
  locale?: string;
  /** The zone calendar days are counted in; the device's when absent. */
  timeZone?: string;
}

const dayKey = (d: Date, timeZone?: string) => new Intl.DateTimeFormat("en-CA", { timeZone, year: "numeric", month: "2-digit", day: "2-digit" }).format(d);

/** "3:07 pm": hour and two-digit minute in 12-hour form, lower-cased, with plain spaces. */
function clockTime(d: Date, { locale, timeZone }: DescribeOptions): string {
  const text = new Intl.DateTimeFormat(locale, { hour: "numeric", minute: "2-digit", hour12: true, timeZone }).format(d);
  return text.replace(/[\u202f\u00a0]/g, " ").toLowerCase();
}

export function describePublish(
  info: Pick<CallFlowVersionInfo, "publishedBy" | "publishedAt">,
  myId: string | null,
  names: (userId: string) => string | null | undefined,
  now: Date = new Date(),
  options: DescribeOptions = {},
): PublishDescription {
  const by = info.publishedBy;
  const who = by === null ? "Someone" : by === myId ? "You" : names(by)?.trim() || "A teammate";
  const at = info.publishedAt ? new Date(info.publishedAt) : null;
  if (!at || Number.isNaN(at.getTime())) return { who, when: "just now" };
  const time = clockTime(at, options);
  if (dayKey(at, options.timeZone) === dayKey(now, options.timeZone)) return { who, when: `at ${time}` };
  const day = new Intl.DateTimeFormat(options.locale, { day: "numeric", month: "short", timeZone: options.timeZone }).format(at);
  return { who, when: `on ${day} at ${time}` };
}
