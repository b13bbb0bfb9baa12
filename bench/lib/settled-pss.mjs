// The memory benchmarks' sampling: the total PSS of a process tree (the
// program and the web engine's helpers below it), sampled a few times, and
// the bare GTK + WebKitGTK window of the same build that the figures are set
// beside.
import { spawn } from "node:child_process";
import { createInterface } from "node:readline";
import { join } from "node:path";
import { treePss } from "../desktop/pss.mjs";

const SETTLE_MS = 8_000;
const SAMPLES = 5;
const SAMPLE_GAP_MS = 1_000;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
export const mb = (kb) => Math.round(kb / 102.4) / 10;
export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

/**
 * `count` samples of the tree's total PSS in kB, `gapMs` apart, with the
 * processes of the last one; `privateSamples` are the same samples' private
 * memory, and `byProcess` each process's PSS and private MB in the last one.
 */
export async function pssSamples(pid, count = SAMPLES, gapMs = SAMPLE_GAP_MS) {
  const samples = [];
  const privateSamples = [];
  let processes = [];
  let byProcess = [];
  for (let i = 0; i < count; i++) {
    if (i > 0) await pause(gapMs);
    const seen = treePss(pid);
    samples.push(seen.kb);
    privateSamples.push(seen.privateKb);
    processes = seen.processes.map((p) => `${p.name} ${mb(p.kb)} MB`);
    byProcess = seen.processes.map((p) => ({ name: p.name, pssMb: mb(p.kb), privateMb: mb(p.privateKb) }));
  }
  return { samples, privateSamples, processes, byProcess };
}

/** The settled total PSS of the tree under `pid`: the median of a few samples once it has settled. */
export async function settledPss(pid) {
  await pause(SETTLE_MS);
  const { samples, processes } = await pssSamples(pid);
  return { mb: mb(median(samples)), processes };
}

/** The settled PSS of the bare window of the build in BUILD_DIR; `h` is the desktop harness. */
export async function bareWindowPss(h) {
  const home = h.makePrivateHome();
  const path = join(h.repoRoot, process.env.BUILD_DIR ?? "shell/build", "bench", "quillmere_bare_webview");
  const child = spawn(path, [], { env: home.env(), stdio: ["ignore", "pipe", "inherit"] });
  try {
    let loaded = false;
    createInterface({ input: child.stdout }).on("line", (line) => (loaded ||= line === "loaded"));
    await h.waitFor(() => loaded, "the bare window's page", { timeoutMs: 60_000 });
    const window = await h.waitFor(() => h.findWindow("Bare WebKitGTK window"), "the bare window");
    await h.waitFor(() => h.isMapped(window), "the bare window to be shown");
    return await settledPss(child.pid);
  } finally {
    child.kill("SIGTERM");
    await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once("exit", resolve)));
    home.remove();
  }
}
