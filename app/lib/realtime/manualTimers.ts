// A virtual clock for tests: timers fire only when the test advances time.
import type { RealtimeTimers, TimerHandle } from "./timers";

interface Pending {
  id: number;
  at: number;
  fn: () => void;
  every: number | null;
}

export interface ManualTimers extends RealtimeTimers {
  /** Moves the clock forward, firing every timer that falls due on the way, in order. */
  advance(ms: number): void;
  pendingCount(): number;
}

export function manualTimers(start = 1_700_000_000_000): ManualTimers {
  let now = start;
  let nextId = 1;
  const pending = new Map<number, Pending>();
  const add = (fn: () => void, ms: number, every: number | null): TimerHandle => {
    const id = nextId++;
    pending.set(id, { id, at: now + Math.max(0, ms), fn, every });
    return id;
  };
  const clear = (handle: TimerHandle) => void pending.delete(handle as number);
  return {
    setTimeout: (fn, ms) => add(fn, ms, null),
    setInterval: (fn, ms) => add(fn, ms, Math.max(1, ms)),
    clearTimeout: clear,
    clearInterval: clear,
    now: () => now,
    advance(ms) {
      const until = now + ms;
      for (;;) {
        let due: Pending | null = null;
        for (const timer of pending.values()) if (timer.at <= until && (!due || timer.at < due.at || (timer.at === due.at && timer.id < due.id))) due = timer;
        if (!due) break;
        now = due.at;
        if (due.every === null) pending.delete(due.id);
        else due.at += due.every;
        due.fn();
      }
      now = until;
    },
    pendingCount: () => pending.size,
  };
}
