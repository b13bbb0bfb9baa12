import { readdirSync, readFileSync } from "node:fs";

/** Processes whose environment holds `entry` (e.g. "XDG_CACHE_HOME=/tmp/…"), by pid. */
export function processesWithEnv(entry: string): number[] {
  const found: number[] = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      if (readFileSync(`/proc/${name}/environ`, "latin1").split("\0").includes(entry)) found.push(Number(name));
    } catch {
      // gone meanwhile, or not ours to read
    }
  }
  return found;
}

const pause = (ms: number) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);

/** Waits, bounded, until no process runs with `entry` in its environment; whether none is left. */
export function waitForProcessesWithEnvToEnd(entry: string, timeoutMs = 10_000): boolean {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (processesWithEnv(entry).filter((pid) => pid !== process.pid).length === 0) return true;
    if (Date.now() >= deadline) return false;
    pause(50);
  }
}

/**
 * Ends the processes that still run with `entry` in their environment (the
 * web engine's helpers outlive the program that started them by a moment)
 * and waits, bounded, until they are gone.
 */
export function endProcessesWithEnv(entry: string, timeoutMs = 5_000): void {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const left = processesWithEnv(entry).filter((pid) => pid !== process.pid);
    if (left.length === 0 || Date.now() >= deadline) return;
    for (const pid of left) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // already gone
      }
    }
    pause(50);
  }
}
