// Turns the history-sync status and the browser's online flag into what the
// connection banner and the sidebar row show. Pure: the caller keeps the memory.
import type { SyncStatus } from "../../lib/sync";

export const OUTAGE_SHOWN_AFTER_MS = 4_000;
export const UP_TO_DATE_MS = 2_000;

export interface ConnectionMemory {
  downSince: number | null;
  loud: boolean;
  dismissed: boolean;
  everLive: boolean;
  upToDateUntil: number;
}

export type ConnectionNotice =
  | { kind: "reconnecting" | "offline" | "catchingUp" | "upToDate" | "stopped" }
  | { kind: "unreachable"; retryAt: number };

export interface ConnectionView {
  notice: ConnectionNotice | null;
  banner: boolean;
  row: boolean;
  lostAt: number | null;
}

export const INITIAL_MEMORY: ConnectionMemory = { downSince: null, loud: false, dismissed: false, everLive: false, upToDateUntil: 0 };
export const EMPTY_VIEW: ConnectionView = { notice: null, banner: false, row: false, lostAt: null };

function isDown(status: SyncStatus, online: boolean, memory: ConnectionMemory): boolean {
  if (status.phase === "live" || status.phase === "stopped") return false;
  if (status.phase === "waiting" || status.phase === "halted" || !online) return true;
  if (status.phase === "connecting") return memory.everLive;
  return false;
}

export function nextMemory(status: SyncStatus, online: boolean, now: number, memory: ConnectionMemory): ConnectionMemory {
  if (status.phase === "stopped") return INITIAL_MEMORY;
  if (status.phase === "live") {
    return { ...INITIAL_MEMORY, everLive: true, upToDateUntil: memory.loud && !memory.dismissed ? now + UP_TO_DATE_MS : memory.upToDateUntil };
  }
  if (!isDown(status, online, memory)) return memory;
  const hardDown = status.phase === "halted" || status.phase === "waiting" || !online;
  const downSince = memory.downSince ?? now;
  const loud = memory.loud || (hardDown && (status.phase === "halted" || now - downSince >= OUTAGE_SHOWN_AFTER_MS));
  return { ...memory, downSince, upToDateUntil: 0, loud };
}

export function viewFor(status: SyncStatus, online: boolean, now: number, memory: ConnectionMemory): ConnectionView {
  if (status.phase === "halted") return { notice: { kind: "stopped" }, banner: true, row: true, lostAt: memory.downSince };
  const down = isDown(status, online, memory);
  if (down && memory.downSince !== null && now - memory.downSince >= OUTAGE_SHOWN_AFTER_MS) {
    const notice: ConnectionNotice = !online
      ? { kind: "offline" }
      : status.phase === "waiting"
        ? { kind: "unreachable", retryAt: status.retryAt }
        : { kind: "reconnecting" };
    return { notice, banner: memory.loud && !memory.dismissed, row: true, lostAt: memory.downSince };
  }
  if (status.phase === "catchingUp" && memory.loud) {
    return { notice: { kind: "catchingUp" }, banner: !memory.dismissed, row: false, lostAt: memory.downSince };
  }
  if (now < memory.upToDateUntil) return { notice: { kind: "upToDate" }, banner: true, row: false, lostAt: null };
  return EMPTY_VIEW;
}

/** One evaluation: the new memory and the view it gives. */
export function evaluateConnection(status: SyncStatus, online: boolean, now: number, memory: ConnectionMemory) {
  const memoryAfter = nextMemory(status, online, now, memory);
  return { memory: memoryAfter, view: viewFor(status, online, now, memoryAfter) };
}

/** When the view may change without any event: the outage threshold, else the end of "up to date". */
export function nextEvaluationAt(memory: ConnectionMemory, now: number): number | null {
  if (memory.downSince !== null && memory.downSince + OUTAGE_SHOWN_AFTER_MS > now) return memory.downSince + OUTAGE_SHOWN_AFTER_MS;
  if (memory.upToDateUntil > now) return memory.upToDateUntil;
  return null;
}

export function sameView(a: ConnectionView, b: ConnectionView): boolean {
  return (
    a.banner === b.banner &&
    a.row === b.row &&
    a.lostAt === b.lostAt &&
    a.notice?.kind === b.notice?.kind &&
    (a.notice as { retryAt?: number } | null)?.retryAt === (b.notice as { retryAt?: number } | null)?.retryAt
  );
}
