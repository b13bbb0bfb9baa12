import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { loadFixtures } from "../../fake-service/fixtures.mjs";
import { repoRoot } from "./paths";

/** The address the pages are built to talk to: the stand-in must listen there. */
export const PAGES_SERVICE_PORT = 8787;
export const CALL_NODE_PORT = 8788;

export interface StandIn {
  url: string;
  callNodeUrl: string;
  stop(): Promise<void>;
}

export interface StandInOptions {
  port?: number;
  callNodePort?: number;
  /** Runtime-configuration flags answered to signed-in and signed-out pages alike. */
  flags?: Record<string, boolean>;
  /** Changes to the demo fixtures, made before the service reads them. */
  editFixtures?: (fixtures: any) => void;
}

const serverPath = join(repoRoot, "tests/fake-service/server.mjs");

// The demo fixtures with the given flags switched on in both configuration
// answers, and the caller's own changes.
function writeFixtures(flags: Record<string, boolean>, edit?: (fixtures: any) => void): string {
  const fixtures = loadFixtures();
  for (const name of ["runtimeConfigHandler", "publicHandler"]) {
    const answer = fixtures.answers[name];
    answer.config = { ...answer.config, ...flags };
  }
  edit?.(fixtures);
  const file = join(mkdtempSync(join(tmpdir(), "qm-fixtures-")), "fixtures.json");
  writeFileSync(file, JSON.stringify(fixtures));
  return file;
}

/** Starts the stand-in service as its own process; resolves once it listens. */
export async function startStandIn({
  port = PAGES_SERVICE_PORT,
  callNodePort = CALL_NODE_PORT,
  flags,
  editFixtures,
}: StandInOptions = {}): Promise<StandIn> {
  const args = [serverPath, "--port", String(port), "--call-node-port", String(callNodePort)];
  const fixtures = flags || editFixtures ? writeFixtures(flags ?? {}, editFixtures) : null;
  if (fixtures) args.push("--fixtures", fixtures);
  // The fixtures' folder goes with the service: it is read once, at the start.
  const removeFixtures = () => fixtures && rmSync(dirname(fixtures), { recursive: true, force: true });
  const child = spawn(process.execPath, args, { stdio: ["ignore", "pipe", "inherit"] });
  const ready = await new Promise<{ url: string; callNodeUrl: string }>((resolve, reject) => {
    child.once("exit", (code) => {
      removeFixtures();
      reject(new Error(`stand-in service exited with ${code} before listening`));
    });
    createInterface({ input: child.stdout! }).once("line", (line) => resolve(JSON.parse(line)));
  });
  return { ...ready, stop: () => stopChild(child).finally(removeFixtures) };
}

function stopChild(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return Promise.resolve();
  return new Promise((resolve) => {
    child.once("exit", () => resolve());
    child.kill("SIGTERM");
  });
}
