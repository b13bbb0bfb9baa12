// Calls need a sound server. Under scripts/run (what `make run` starts) the
// program reaches the user's own server, or, where none answers, a private
// PulseAudio daemon that the run starts, says so and ends with everything
// else it started, its folder included. The program's device list follows
// the server: one that comes after the program started, or comes back, gets
// the program's device monitor as its client.
import { spawn, type ChildProcess } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import {
  controlApi,
  findWindow,
  launchProgram,
  programPath,
  pulseClientPids,
  repoRoot,
  signedInHome,
  startPulse,
  startStandIn,
  waitFor,
  type PrivateHome,
} from "./harness";

let home: PrivateHome;
let scratch: string;

beforeAll(() => {
  scratch = mkdtempSync(join(tmpdir(), "qm-sound-"));
});

afterAll(() => {
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// Each case's home is signed in afresh, so its program starts its call
// engine at launch. A home shared by the cases did not stay signed in: the
// stand-in a run starts knows no session of another, a program told so signs
// its home out, and the next case's program then came up without its engine
// and never became the sound server's client.
beforeEach(async () => {
  const service = await startStandIn();
  try {
    ({ home } = await signedInHome(controlApi(service.url)));
  } finally {
    await service.stop();
  }
});

afterEach(() => {
  home?.remove();
});

// A process's command name; "gone" once it has ended.
const commOf = (pid: number) => {
  try {
    return readFileSync(`/proc/${pid}/comm`, "utf8").trim();
  } catch {
    return "gone";
  }
};
const programIsClientOf = async (server: string) => (await pulseClientPids(server)).some((pid) => commOf(pid) === "quillmere");

/**
 * Waits for the run's program to be a client of `server`; a failure says
 * what the run printed and which processes the daemon had for clients.
 */
async function waitForProgramOn(run: Run, server: string, what: string): Promise<void> {
  try {
    await waitFor(() => programIsClientOf(server), what, { timeoutMs: 60_000 });
  } catch (error) {
    const clients = (await pulseClientPids(server)).map((pid) => `${pid} ${commOf(pid)}`);
    throw new Error(`${(error as Error).message}; the daemon's clients: ${clients.join(", ") || "none"}; the run printed:\n${run.output().slice(-3000)}`);
  }
}

/** Ends a run a failed case left going, with what it started (the stand-in holds the service's port). */
async function endLeftRun(run: Run): Promise<void> {
  if (run.child.exitCode !== null) return;
  await endRun(run).catch(() => run.child.kill("SIGKILL"));
}

interface Run {
  child: ChildProcess;
  output(): string;
  exited: Promise<number | null>;
}

/**
 * scripts/run as a user without a display starts it (so on a private Xvfb),
 * in the signed-in home, with its own temporary folder and runtime folder.
 */
function startRun(runtimeDir: string, tmp: string, extra: Record<string, string> = {}): Run {
  const env: NodeJS.ProcessEnv = { ...home.env(), XDG_RUNTIME_DIR: runtimeDir, TMPDIR: tmp, BUILD_DIR: dirname(programPath), ...extra };
  for (const name of ["DISPLAY", "WAYLAND_DISPLAY", "PULSE_SERVER", "QUILLMERE_SERVICE_URL"]) if (!(name in extra)) delete env[name];
  const child = spawn(join(repoRoot, "scripts/run"), [], { cwd: repoRoot, env, stdio: ["ignore", "pipe", "pipe"] });
  let text = "";
  child.stdout!.on("data", (chunk: Buffer) => (text += chunk.toString()));
  child.stderr!.on("data", (chunk: Buffer) => (text += chunk.toString()));
  const exited = new Promise<number | null>((resolve) => child.once("exit", (code) => resolve(code)));
  return { child, output: () => text, exited };
}

async function endRun(run: Run): Promise<void> {
  run.child.kill("SIGTERM");
  const code = await Promise.race([run.exited, new Promise<"late">((resolve) => setTimeout(() => resolve("late"), 30_000))]);
  if (code === "late") {
    run.child.kill("SIGKILL");
    throw new Error(`scripts/run still running 30 s after TERM:\n${run.output()}`);
  }
}

const standInAnswers = () =>
  fetch("http://127.0.0.1:8787/runtime-config/public").then(
    () => true,
    () => false,
  );

describe("scripts/run", () => {
  it("starts a private sound server where none answers, says so, and ends it, the stand-in and its folders with the run", async () => {
    const runtimeDir = mkdtempSync(join(scratch, "runtime-"));
    const tmp = mkdtempSync(join(scratch, "tmp-"));
    const run = startRun(runtimeDir, tmp);
    try {
      const said = await waitFor(() => /a private PulseAudio daemon runs for this session\s+\((unix:[^)]+)\)/.exec(run.output()), "the run to name its sound server", {
        timeoutMs: 60_000,
      });
      const server = said[1]!;
      await waitForProgramOn(run, server, "the program to use the private sound server");
      const log = /log, while this runs: (\S+)\)/.exec(run.output())?.[1];
      expect(log && existsSync(log)).toBe(true);
      expect(log!.startsWith(tmp)).toBe(true);
      await endRun(run);
      expect(await pulseClientPids(server)).toEqual([]);
      await waitFor(async () => !(await standInAnswers()), "the stand-in to end");
      // The run's folder and the display's runtime folder are gone.
      expect(readdirSync(tmp)).toEqual([]);
    } finally {
      await endLeftRun(run);
    }
  });

  it("uses the user's sound server found in the runtime folder", async () => {
    const daemonDir = mkdtempSync(join(scratch, "user-pulse-"));
    const pulse = await startPulse({ at: daemonDir });
    const runtimeDir = mkdtempSync(join(scratch, "runtime-"));
    mkdirSync(join(runtimeDir, "pulse"));
    symlinkSync(join(daemonDir, "native"), join(runtimeDir, "pulse/native"));
    const tmp = mkdtempSync(join(scratch, "tmp-"));
    const run = startRun(runtimeDir, tmp);
    try {
      await waitFor(() => run.output().includes(`Sound: your sound server (unix:${runtimeDir}/pulse/native).`), "the run to name the user's sound server", {
        timeoutMs: 60_000,
      });
      await waitForProgramOn(run, pulse.server, "the program to use the user's sound server");
      await endRun(run);
      expect(readdirSync(tmp)).toEqual([]);
    } finally {
      await endLeftRun(run);
      await pulse.stop();
    }
  });
});

describe("the program's devices", () => {
  it("follow a sound server that comes after the program started, and comes back", async () => {
    const daemonDir = mkdtempSync(join(scratch, "late-pulse-"));
    const server = `unix:${join(daemonDir, "native")}`;
    const service = await startStandIn();
    const program = launchProgram({ ...home, env: () => ({ ...home.env(), PULSE_SERVER: server }) }, ["--autostart"]);
    try {
      await waitFor(() => findWindow("Quillmere"), "the main window");
      const first = await startPulse({ at: daemonDir });
      // The call engine starts beside the window: with a fresh home it first
      // reads every media plug-in, which a loaded machine takes long over.
      const clientOf = (pulse: typeof first) => async () => {
        if (!program.running()) throw new Error("the program ended");
        return (await pulse.clientPids()).includes(program.pid);
      };
      try {
        await waitFor(clientOf(first), "the program's devices from the server that came", { timeoutMs: 120_000, intervalMs: 500 });
      } finally {
        await first.stop();
      }
      const again = await startPulse({ at: daemonDir });
      try {
        await waitFor(clientOf(again), "the program's devices from the server that came back", { timeoutMs: 60_000, intervalMs: 500 });
      } finally {
        await again.stop();
      }
    } finally {
      await program.kill();
      await service.stop();
    }
  });
});
