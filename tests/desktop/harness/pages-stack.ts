// Where the program's web processes stand when a wait for the pages failed:
// the named frames of each one's main thread, read with gdb. A page that
// takes no press and paints nothing new is often a web process stuck in its
// media engine; the failure then says so in the run's last lines.
import { execFile } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { promisify } from "node:util";

const exec = promisify(execFile);

/** The descendants of `pid` whose name is the web engine's page process. */
function webProcesses(pid: number): number[] {
  const children = new Map<number, number[]>();
  const names = new Map<number, string>();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "latin1");
      // "<pid> (<name>) <state> <ppid> …": the name may hold spaces and parentheses.
      const close = stat.lastIndexOf(")");
      const parent = Number(stat.slice(close + 2).split(" ")[1]);
      names.set(Number(entry), stat.slice(stat.indexOf("(") + 1, close));
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // gone meanwhile
    }
  }
  const found: number[] = [];
  const walk = (at: number) => {
    for (const child of children.get(at) ?? []) {
      if (names.get(child)?.startsWith("WebKitWebProces")) found.push(child);
      walk(child);
    }
  };
  walk(pid);
  return found;
}

/** The first named frames of a process's main thread, innermost first. */
async function mainThreadFrames(pid: number, count = 5): Promise<string> {
  try {
    const { stdout } = await exec("gdb", ["-p", String(pid), "-batch", "-ex", "thread 1", "-ex", "bt 40"], { timeout: 30_000 });
    const named = stdout
      .split("\n")
      .map((line) => /^#\d+\s+(?:0x[0-9a-f]+ in )?([A-Za-z_][\w:~<>]*)\s*\(/.exec(line)?.[1])
      // The C library's own waits say nothing of who waits.
      .filter((name): name is string => !!name && !name.startsWith("_"));
    return named.length > 0 ? [...new Set(named)].slice(0, count).join(" < ") : "no named frames";
  } catch (error) {
    return `not read (${error instanceof Error ? error.message.split("\n")[0] : String(error)})`;
  }
}

/** One line: each web process of the program and where its main thread is. */
export async function pagesStack(programPid: number): Promise<string> {
  const pids = webProcesses(programPid);
  if (pids.length === 0) return "no web process";
  const frames = await Promise.all(pids.map(async (pid) => `${pid}: ${await mainThreadFrames(pid)}`));
  return frames.join("; ");
}

/** Runs `work`; a failure's message ends with where the program's web processes stand. */
export async function sayingPagesStack<T>(
  programPid: number,
  work: () => Promise<T>,
): Promise<T> {
  try {
    return await work();
  } catch (error) {
    if (error instanceof Error)
      error.message += ` [web processes' main threads: ${await pagesStack(programPid)}]`;
    throw error;
  }
}
