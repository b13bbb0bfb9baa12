// The sidebar's queues: which show, whether the signed-in agent is on duty,
// and when the section must look again.
import type { CallQueue } from "../db";

export interface MyQueue {
  id: string;
  name: string;
  emoji: string;
  isMember: boolean;
  loggedIn: boolean;
  /** Only while logged out with an end. */
  loggedOutUntil: Date | null;
}

type AgentEntry = { user_id: string; logged_in: boolean; logged_out_until?: unknown };

const endOf = (entry: AgentEntry | undefined): Date | null => {
  const raw = entry?.logged_out_until;
  if (typeof raw !== "string") return null;
  const at = new Date(raw);
  return Number.isNaN(at.getTime()) ? null : at;
};

/** Logged in by the entry, or logged out with an end that has passed; no entry counts as logged in. */
export function loggedIn(entry: AgentEntry | undefined, now: number): boolean {
  if (!entry || entry.logged_in) return true;
  const end = endOf(entry);
  return end !== null && end.getTime() <= now;
}

/** The queues the user belongs to, and every queue for a user who manages numbers, sorted by name. */
export function myQueues(rows: readonly CallQueue[], userId: string | null, canManage: boolean, now: number): MyQueue[] {
  const list: MyQueue[] = [];
  for (const q of rows) {
    const members = Array.isArray(q.memberUserIds) ? q.memberUserIds : [];
    const isMember = userId !== null && members.includes(userId);
    if (!isMember && !canManage) continue;
    const entry = (Array.isArray(q.agents) ? q.agents : []).find((a) => a.user_id === userId) as AgentEntry | undefined;
    const inNow = !isMember || loggedIn(entry, now);
    list.push({ id: q.serverId, name: q.name ?? "", emoji: q.emoji || "🎧", isMember, loggedIn: inNow, loggedOutUntil: inNow ? null : endOf(entry) });
  }
  return list.sort((a, b) => a.name.localeCompare(b.name, undefined, { sensitivity: "base" }));
}

/** The end of "the rest of the day": 23:59:59.999 local time today. */
export function endOfToday(now: Date): Date {
  const end = new Date(now);
  end.setHours(23, 59, 59, 999);
  return end;
}

// A browser fires a timeout longer than 2^31 − 1 ms at once, so a far end is
// looked at again after a day instead.
export const MAX_RECOMPUTE_MS = 86_400_000;
const AFTER_END_MS = 250;

/** How long until the section recomputes: 250 ms after the earliest logged-out end, at most a day; null without one. */
export function recomputeDelay(queues: readonly MyQueue[], now: number): number | null {
  const ends = queues.map((q) => q.loggedOutUntil?.getTime()).filter((t): t is number => t !== undefined);
  if (ends.length === 0) return null;
  return Math.min(MAX_RECOMPUTE_MS, Math.max(0, Math.min(...ends) - now) + AFTER_END_MS);
}
