import { spawn, execFile, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { waitFor } from "./wait";

const run = promisify(execFile);

/**
 * A private PulseAudio daemon for one test: a null sink as the speaker (its
 * monitor hears what the program plays) and a sine tone as the microphone.
 * The program reaches it through PULSE_SERVER only.
 */
export interface PrivatePulse {
  server: string;
  /** The environment that sends a program to this daemon. */
  env: Record<string, string>;
  /** Recording streams programs hold open on the daemon (a microphone in use). */
  recordingStreams(): Promise<number>;
  /** Playback streams the program's call legs hold open (the web engine's own sounds aside). */
  callPlaybackStreams(): Promise<number>;
  /** RMS (0…1) of what the speaker played over `ms`. */
  speakerRms(ms: number): Promise<number>;
  /** The sources the recording streams read (a microphone in use), by name. */
  recordingSources(): Promise<string[]>;
  /** The process ids of the daemon's clients. */
  clientPids(): Promise<number[]>;
  /** Mutes or unmutes a source in the daemon itself, beneath any program. */
  muteSource(name: string, muted: boolean): Promise<void>;
  stop(): Promise<void>;
}

export const PULSE_SPEAKER = "call_speaker";
export const PULSE_MIC = "call_mic";

export interface PulseOptions {
  /** Further tone microphones beside the default one (another device to choose). */
  extraMics?: Array<{ name: string; frequency: number; description: string }>;
  /** The folder the daemon's socket ("native") goes in, made by the caller and left in place; a fresh one by default. */
  at?: string;
}

// A microphone that hears a steady tone and hands it on in small blocks, as a
// sound card's source does: the tone plays into a null sink of its own, whose
// monitor a filter source records under the microphone's name. (The daemon's
// sine source hands on two seconds at a time, and a recording stream with a
// usual buffer keeps only its last fifth: a call would send a fraction of it,
// in bursts.)
function toneMic(name: string, frequency: number, description?: string): string[] {
  const feed = `${name}_feed`;
  return [
    `load-module module-null-sink sink_name=${feed}`,
    `load-module module-sine sink=${feed} frequency=${frequency}`,
    `load-module module-remap-source master=${feed}.monitor source_name=${name}` +
      (description ? ` source_properties=device.description=${description}` : ""),
  ];
}

export async function startPulse(options: PulseOptions = {}): Promise<PrivatePulse> {
  const dir = options.at ?? mkdtempSync(join(tmpdir(), "qm-pulse-"));
  const socket = join(dir, "native");
  const server = `unix:${socket}`;
  const script = join(dir, "daemon.pa");
  writeFileSync(
    script,
    [
      `load-module module-native-protocol-unix socket=${socket} auth-anonymous=1`,
      `load-module module-null-sink sink_name=${PULSE_SPEAKER}`,
      ...toneMic(PULSE_MIC, 880),
      ...(options.extraMics ?? []).flatMap((m) => toneMic(m.name, m.frequency, m.description)),
      `set-default-sink ${PULSE_SPEAKER}`,
      `set-default-source ${PULSE_MIC}`,
      "",
    ].join("\n"),
  );
  const own = { HOME: dir, XDG_RUNTIME_DIR: dir, PULSE_RUNTIME_PATH: dir, PULSE_STATE_PATH: dir };
  const daemon: ChildProcess = spawn(
    "pulseaudio",
    ["-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=false", "--log-target=stderr", "--log-level=error", "-F", script],
    { env: { ...process.env, ...own }, stdio: ["ignore", "ignore", "inherit"] },
  );
  const exited = new Promise<void>((resolve) => daemon.once("exit", () => resolve()));
  const pactl = async (...args: string[]) => (await run("pactl", ["-s", server, ...args], { env: { ...process.env, ...own } })).stdout;
  await waitFor(
    () =>
      pactl("info").then(
        () => true,
        () => false,
      ),
    "the private PulseAudio daemon",
    { timeoutMs: 20_000 },
  );
  const rows = async (what: string) =>
    (await pactl("list", "short", what))
      .split("\n")
      .filter((l) => l.trim() !== "")
      .map((l) => l.split("\t"));
  // "<index>\t<source index>\t<client>\t..." per recording stream; the
  // microphones' own filter streams belong to no client.
  const programRecordings = async () => (await rows("source-outputs")).filter((r) => r[2] !== "-");
  return {
    server,
    env: { PULSE_SERVER: server },
    recordingStreams: async () => (await programRecordings()).length,
    async recordingSources() {
      const sources = new Map((await rows("sources")).map(([index, name]) => [index!, name!] as const));
      return (await programRecordings()).map((r) => sources.get(r[1]!) ?? "unknown");
    },
    clientPids: () => pulseClientPids(server),
    async muteSource(name: string, muted: boolean) {
      await pactl("set-source-mute", name, muted ? "1" : "0");
    },
    callPlaybackStreams: async () =>
      (await pactl("list", "sink-inputs")).split(/^Sink Input #/m).filter((b) => b.includes('application.name = "Quillmere call"')).length,
    speakerRms: (ms: number) => monitorRms(server, PULSE_SPEAKER, ms, { ...process.env, ...own }),
    async stop() {
      daemon.kill("SIGTERM");
      await Promise.race([exited, new Promise((resolve) => setTimeout(resolve, 5_000))]);
      if (daemon.exitCode === null) daemon.kill("SIGKILL");
      if (options.at === undefined) rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** The process ids of the clients of the daemon at `server`; empty when it does not answer. */
export async function pulseClientPids(server: string): Promise<number[]> {
  try {
    const { stdout } = await run("pactl", ["-s", server, "list", "clients"]);
    return [...stdout.matchAll(/application\.process\.id = "(\d+)"/g)].map((m) => Number(m[1]));
  } catch {
    return [];
  }
}

/** RMS (0…1) of what the daemon's sink `sink` played over `ms`, read from its monitor. */
export async function monitorRms(server: string, sink: string, ms: number, env: NodeJS.ProcessEnv = process.env): Promise<number> {
  const bytes = Math.round((48_000 * 2 * ms) / 1000);
  const recorder = spawn("parec", ["-s", server, "-d", `${sink}.monitor`, "--raw", "--format=s16le", "--rate=48000", "--channels=1"], {
    env,
    stdio: ["ignore", "pipe", "ignore"],
  });
  const chunks: Buffer[] = [];
  let total = 0;
  await new Promise<void>((resolve) => {
    const timer = setTimeout(() => resolve(), ms + 5_000);
    recorder.stdout!.on("data", (chunk: Buffer) => {
      chunks.push(chunk);
      total += chunk.length;
      if (total >= bytes) {
        clearTimeout(timer);
        resolve();
      }
    });
  });
  recorder.kill("SIGKILL");
  const all = Buffer.concat(chunks);
  let sum = 0;
  const samples = Math.floor(all.length / 2);
  for (let i = 0; i < samples; i++) sum += (all.readInt16LE(i * 2) / 32768) ** 2;
  return samples === 0 ? 0 : Math.sqrt(sum / samples);
}
