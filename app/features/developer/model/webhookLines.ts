// How webhooks and their deliveries read: health and delivery tags, what a
// webhook sends, its status line and each delivery's result.
import type { TagTone } from "../../../ui/foundations/StatusTag";

export type Health = "new" | "delivering" | "failing" | "stopped" | "off";

export interface WebhookRow {
  id: string;
  name: string | null;
  url: string;
  events: string[];
  numberIds: string[] | null;
  health: Health;
  lastSentAt: string | null;
  failingSince: string | null;
  failingStatus: number | null;
  failingError: string | null;
  disabledAt: string | null;
  createdAt: number;
}

export const EVENT_GROUPS: ReadonlyArray<{ group: string; events: ReadonlyArray<{ code: string; label: string }> }> = [
  { group: "Calls", events: [{ code: "call.ringing", label: "A call starts ringing" }, { code: "call.answered", label: "Someone answers" }, { code: "call.completed", label: "A call ends" }, { code: "call.missed", label: "A call is missed" }] },
  { group: "Voicemail & recordings", events: [{ code: "call.voicemail.completed", label: "A voicemail is left" }, { code: "call.recording.completed", label: "A recording is ready" }] },
  { group: "AI notes", events: [{ code: "call.transcript.completed", label: "A transcript is ready" }, { code: "call.summary.completed", label: "A summary is ready" }] },
  { group: "Texts", events: [{ code: "message.received", label: "A text arrives" }, { code: "message.delivered", label: "A text is delivered" }, { code: "message.failed", label: "A text fails to send" }] },
  { group: "Contacts", events: [{ code: "contact.created", label: "A contact is added" }, { code: "contact.updated", label: "A contact changes" }, { code: "contact.deleted", label: "A contact is removed" }] },
];

const EVENT_LABELS = new Map(EVENT_GROUPS.flatMap((g) => g.events.map((e) => [e.code, e.label] as const)));
export const eventLabel = (code: string) => EVENT_LABELS.get(code) ?? code;

/** The groups of the offered events, in order, each with only its offered events. */
export function offeredGroups(available: readonly string[]) {
  const offered = new Set(available);
  return EVENT_GROUPS.map((g) => ({ group: g.group, events: g.events.filter((e) => offered.has(e.code)) })).filter((g) => g.events.length > 0);
}

export const HEALTH_TAGS: Record<Health, { label: string; tone: TagTone }> = {
  new: { label: "New", tone: "quiet" },
  delivering: { label: "Delivering", tone: "positive" },
  failing: { label: "Failing", tone: "caution" },
  stopped: { label: "Stopped", tone: "negative" },
  off: { label: "Off", tone: "quiet" },
};

export const isOn = (w: Pick<WebhookRow, "health">) => w.health !== "off" && w.health !== "stopped";

/** The trimmed name, else the URL without its leading "https://". */
export const displayName = (w: Pick<WebhookRow, "name" | "url">) => w.name?.trim() || w.url.replace(/^https:\/\//, "");

/** Per group: its name when all of it is chosen, else the chosen labels; the count past two items. */
export function eventsSummary(events: readonly string[]): string {
  const chosen = new Set(events);
  const items: string[] = [];
  for (const g of EVENT_GROUPS) {
    const picked = g.events.filter((e) => chosen.has(e.code));
    if (picked.length === 0) continue;
    if (picked.length === g.events.length) items.push(g.group);
    else items.push(...picked.map((e) => e.label));
  }
  const unknown = events.filter((e) => !EVENT_LABELS.has(e));
  items.push(...unknown);
  if (items.length === 0) return "Nothing";
  return items.length <= 2 ? items.join(" · ") : `${items.length} events`;
}

export function numbersSummary(numberIds: readonly string[] | null): string {
  if (numberIds === null) return "All numbers";
  return numberIds.length === 1 ? "1 number" : `${numberIds.length} numbers`;
}

const valid = (iso: string | null) => (iso && !Number.isNaN(Date.parse(iso)) ? new Date(iso) : null);
export const clockTime = (d: Date, locale?: string) => d.toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });
export const shortDate = (d: Date, now: Date, locale?: string) =>
  d.toLocaleDateString(locale, d.getFullYear() === now.getFullYear() ? { day: "numeric", month: "short" } : { day: "numeric", month: "short", year: "numeric" });
const lowerFirst = (s: string) => s.charAt(0).toLowerCase() + s.slice(1);

/** The row's status line by health. `ago` is the short relative label of a time. */
export function statusLine(w: WebhookRow, now: Date, ago: (iso: string) => string | null, locale?: string): string {
  switch (w.health) {
    case "new":
      return "Nothing sent yet";
    case "delivering": {
      const label = w.lastSentAt ? ago(w.lastSentAt) : null;
      return label ? `Last sent ${lowerFirst(label)}` : "Delivering";
    }
    case "failing": {
      const since = valid(w.failingSince);
      return since ? `Failing since ${clockTime(since, locale)} · ${w.failingStatus ?? "no answer"}` : "Failing";
    }
    case "stopped": {
      const at = valid(w.disabledAt);
      return at ? `Stopped ${shortDate(at, now, locale)} after a day of failures` : "Stopped";
    }
    case "off": {
      const at = valid(w.disabledAt);
      return at ? `Turned off ${shortDate(at, now, locale)}` : "Off";
    }
  }
}

export interface Delivery {
  id: string;
  event: string;
  status: "delivered" | "pending" | "failed";
  attempts: number;
  created_at: string;
  response_status: number | null;
  response_ms: number | null;
  last_error: string | null;
  next_attempt_at: string | null;
  payload?: unknown;
}

export function deliveryTag(d: Pick<Delivery, "status" | "attempts">): { label: string; tone: TagTone } {
  if (d.status === "delivered") return { label: "Delivered", tone: "positive" };
  if (d.status === "failed") return { label: "Failed", tone: "negative" };
  return { label: d.attempts === 0 ? "Sending" : "Retrying", tone: "quiet" };
}

const capitalise = (s: string) => s.charAt(0).toUpperCase() + s.slice(1);

/** The result line under a delivery. */
export function deliveryResult(d: Delivery, locale?: string): string {
  if (d.status === "delivered") {
    return [d.response_status === null ? null : String(d.response_status), d.response_ms === null ? null : `${d.response_ms} ms`].filter(Boolean).join(" · ");
  }
  if (d.status === "pending") {
    if (d.attempts === 0) return "Sending…";
    const next = valid(d.next_attempt_at);
    const error = d.last_error ? capitalise(d.last_error) : "No answer";
    return next ? `${error} · next try at ${clockTime(next, locale)}` : error;
  }
  const tries = d.attempts === 1 ? "1 try" : `${d.attempts} tries`;
  return [d.last_error, tries].filter(Boolean).join(" · ");
}

/** "Today", "Yesterday" or the date, then the time. */
export function deliveryTime(iso: string, now: Date, locale?: string): string {
  const d = valid(iso);
  if (!d) return "";
  const day = (x: Date) => new Date(x.getFullYear(), x.getMonth(), x.getDate()).getTime();
  const days = Math.round((day(now) - day(d)) / 86_400_000);
  const head = days === 0 ? "Today" : days === 1 ? "Yesterday" : shortDate(d, now, locale);
  return `${head}, ${clockTime(d, locale)}`;
}
