import { spawn, type ChildProcess } from "node:child_process";
import { programPath } from "./paths";
import type { PrivateHome } from "./private-home";

export interface ExitStatus {
  code: number | null;
  signal: NodeJS.Signals | null;
}

/** The real program, running. */
export interface RunningProgram {
  pid: number;
  running(): boolean;
  /** Its exit status; rejects when it has not ended within the limit. */
  waitExit(timeoutMs?: number): Promise<ExitStatus>;
  /** Ends it (SIGKILL unless told otherwise) and waits for it. */
  kill(signal?: NodeJS.Signals): Promise<ExitStatus>;
}

/** Starts the program with the private folders of `home` and these arguments. */
export function launchProgram(home: PrivateHome, args: string[] = []): RunningProgram {
  const child: ChildProcess = spawn(programPath, args, { env: home.env(), stdio: ["ignore", "inherit", "inherit"] });
  let status: ExitStatus | null = null;
  const exited = new Promise<ExitStatus>((resolve, reject) => {
    child.once("error", reject);
    child.once("exit", (code, signal) => resolve((status = { code, signal })));
  });
  const waitExit = (timeoutMs = 20_000) =>
    new Promise<ExitStatus>((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`program ${child.pid} still running after ${timeoutMs} ms`)), timeoutMs);
      exited.then((s) => {
        clearTimeout(timer);
        resolve(s);
      }, reject);
    });
  return {
    pid: child.pid!,
    running: () => status === null,
    waitExit,
    kill: (signal = "SIGKILL") => {
      if (status === null) child.kill(signal);
      return waitExit();
    },
  };
}
