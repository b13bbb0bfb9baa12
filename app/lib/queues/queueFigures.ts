// The live snapshot and statistics as the monitor reads them.
import { own } from "../lookup";

export type Unreachable = "on_another_call" | "do_not_disturb" | "off_duty" | "offline";
export interface LiveAgent {
  userId: string;
  unreachable: Unreachable | string | null;
}
export interface LiveSnapshot {
  waiting: Array<{ callLogId: string; from: string | null; waitingSeconds: number }>;
  inProgress: Array<{ callLogId: string; from: string | null; agentUserId: string | null; connectedSeconds: number }>;
  agents: LiveAgent[];
}
export interface QueueStats {
  targetSeconds: number;
  totals: { offered: number; interrupted: number; connected: number; abandoned: number; answeredWithinTarget: number; averageAnswerSeconds: number };
  daily: Array<{ day: string; connected: number; abandoned: number }>;
}

export const EMPTY_SNAPSHOT: LiveSnapshot = { waiting: [], inProgress: [], agents: [] };

const obj = (v: unknown): Record<string, unknown> => (typeof v === "object" && v !== null && !Array.isArray(v) ? (v as Record<string, unknown>) : {});
const list = (v: unknown): Record<string, unknown>[] => (Array.isArray(v) ? v.map(obj) : []);
const num = (v: unknown): number => (typeof v === "number" && Number.isFinite(v) ? v : 0);
const str = (v: unknown): string | null => (typeof v === "string" && v !== "" ? v : null);

export function snapshotFrom(data: unknown): LiveSnapshot {
  const d = obj(data);
  return {
    waiting: list(d.waiting).map((w) => ({ callLogId: String(w.call_log_id ?? ""), from: str(w.from_e164), waitingSeconds: num(w.waiting_seconds) })),
    inProgress: list(d.in_progress).map((c) => ({ callLogId: String(c.call_log_id ?? ""), from: str(c.from_e164), agentUserId: str(c.agent_user_id), connectedSeconds: num(c.connected_seconds) })),
    agents: list(d.agents)
      .filter((a) => typeof a.user_id === "string")
      .map((a) => ({ userId: a.user_id as string, unreachable: str(a.unreachable) })),
  };
}

export function statsFrom(data: unknown): QueueStats {
  const d = obj(data);
  const t = obj(d.totals);
  return {
    targetSeconds: typeof d.target_seconds === "number" ? d.target_seconds : 20,
    totals: {
      offered: num(t.offered),
      interrupted: num(t.interrupted),
      connected: num(t.connected),
      abandoned: num(t.abandoned),
      answeredWithinTarget: num(t.answered_within_target),
      averageAnswerSeconds: num(t.average_answer_seconds),
    },
    daily: list(d.daily)
      .filter((x) => typeof x.day === "string")
      .map((x) => ({ day: x.day as string, connected: num(x.connected), abandoned: num(x.abandoned) })),
  };
}

const percent = (n: number, of: number): number | null => (of > 0 ? Math.round((n / of) * 100) : null);

/** Whole percents; none when the denominator is 0. */
export function queueRates(t: QueueStats["totals"]): { answerRate: number | null; abandonRate: number | null; serviceLevel: number | null } {
  const reached = t.offered - t.interrupted;
  return { answerRate: percent(t.connected, reached), abandonRate: percent(t.abandoned, reached), serviceLevel: percent(t.answeredWithinTarget, t.connected) };
}

/** Seconds as m:ss. */
export function minutesSeconds(seconds: number): string {
  const s = Math.max(0, Math.floor(seconds));
  return `${Math.floor(s / 60)}:${String(s % 60).padStart(2, "0")}`;
}

/**
 * A "YYYY-MM-DD" day as a local date: `new Date("2025-03-01")` is midnight
 * UTC, which is the evening before west of UTC.
 */
export function localDay(day: string): Date | null {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(day);
  return m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3])) : null;
}

const dayKey = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;

/**
 * One entry per local day from `from` to `to`, both included: the service
 * lists only days that had calls, and a chart of the range draws every day,
 * the quiet ones as zero. Days outside the range are left out.
 */
export function everyDay(daily: QueueStats["daily"], from: Date, to: Date): QueueStats["daily"] {
  const byDay = new Map<string, { connected: number; abandoned: number }>();
  for (const d of daily) {
    const seen = byDay.get(d.day);
    byDay.set(d.day, { connected: (seen?.connected ?? 0) + d.connected, abandoned: (seen?.abandoned ?? 0) + d.abandoned });
  }
  const days: QueueStats["daily"] = [];
  const last = dayKey(to);
  // Stepped by calendar date, not by 24 hours, so a clock change neither skips nor repeats a day.
  for (let at = new Date(from.getFullYear(), from.getMonth(), from.getDate()); days.length < 400; at.setDate(at.getDate() + 1)) {
    const day = dayKey(at);
    days.push({ day, ...(byDay.get(day) ?? { connected: 0, abandoned: 0 }) });
    if (day >= last) break;
  }
  return days;
}

export const dayLabel = (day: string, locale?: string): string => {
  const at = localDay(day);
  return at ? at.toLocaleDateString(locale, { month: "short", day: "numeric" }) : day;
};

export const AGENT_STATUS: Record<string, { label: string; tone: "green" | "amber" | "red" | "grey" }> = {
  available: { label: "Available", tone: "green" },
  on_another_call: { label: "On a call", tone: "amber" },
  do_not_disturb: { label: "Do not disturb", tone: "red" },
  off_duty: { label: "Off duty", tone: "grey" },
  offline: { label: "Offline", tone: "grey" },
};

export const agentStatus = (a: LiveAgent) => own(AGENT_STATUS, a.unreachable ?? "available") ?? { label: String(a.unreachable), tone: "grey" as const };

/** Available agents first, the others after, each group in the order it came. */
export const agentsInOrder = (agents: readonly LiveAgent[]): LiveAgent[] => [...agents.filter((a) => a.unreachable === null), ...agents.filter((a) => a.unreachable !== null)];
