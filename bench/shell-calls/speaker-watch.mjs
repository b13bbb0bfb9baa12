// What the private PulseAudio daemon's speaker (its null sink) plays, heard
// through the sink's monitor as it happens: the moment the far end's 440 Hz
// tone first comes out, after a point in time the caller names. Streams
// already playing when a call is accepted (a ring tone) can be muted at the
// sink, and a window counts only when the tone carries most of its power.
import { spawn, execFile } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";

const run = promisify(execFile);
const RATE = 48_000;
// 25 ms: a whole number of the tone's periods (11 of 440 Hz).
const WINDOW = 1_200;
const TONE_HZ = 440;
const MIN_RMS = 0.02;
// The tone's share of the window's amplitude (1 for a pure tone).
const MIN_TONE_SHARE = 0.7;

function toneShare(samples) {
  const k = (2 * Math.PI * TONE_HZ) / RATE;
  const coeff = 2 * Math.cos(k);
  let s1 = 0;
  let s2 = 0;
  let sum = 0;
  for (const x of samples) {
    const s0 = x + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
    sum += x * x;
  }
  const rms = Math.sqrt(sum / samples.length);
  const power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  const amplitude = (2 * Math.sqrt(Math.max(power, 0))) / samples.length;
  return { rms, share: rms === 0 ? 0 : amplitude / (Math.SQRT2 * rms) };
}

/** Starts listening on `server`'s sink `sink`; `heardAfter(t)` settles with the first window of the tone that arrived after `t` (performance.now()). */
export function watchSpeaker(server, sink) {
  const home = mkdtempSync(join(tmpdir(), "qm-bench-pulse-client-"));
  const env = { ...process.env, HOME: home, PULSE_SERVER: server };
  const recorder = spawn(
    "parec",
    ["-s", server, "-d", `${sink}.monitor`, "--raw", "--format=float32le", `--rate=${RATE}`, "--channels=1", "--latency-msec=10"],
    { env, stdio: ["ignore", "pipe", "ignore"] },
  );
  let pending = Buffer.alloc(0);
  let armedAt = Infinity;
  let waiter = null;
  recorder.stdout.on("data", (chunk) => {
    const arrived = performance.now();
    pending = Buffer.concat([pending, chunk]);
    const bytes = WINDOW * 4;
    while (pending.length >= bytes) {
      const window = new Float32Array(pending.buffer.slice(pending.byteOffset, pending.byteOffset + bytes));
      pending = pending.subarray(bytes);
      if (!waiter || arrived < armedAt) continue;
      const { rms, share } = toneShare(window);
      if (rms > MIN_RMS && share > MIN_TONE_SHARE) {
        const { resolve } = waiter;
        waiter = null;
        resolve(arrived);
      }
    }
  });
  return {
    env,
    /** Mutes every playback stream open on the daemon now, but the program's call legs when `butCalls`. */
    async muteStreams({ butCalls = false } = {}) {
      const { stdout } = await run("pactl", ["-s", server, "list", "sink-inputs"], { env });
      for (const block of stdout.split(/^Sink Input #/m).slice(1)) {
        const index = block.split("\n", 1)[0].trim();
        if (butCalls && block.includes('application.name = "Quillmere call"')) continue;
        // A stream that ended meanwhile needs no muting.
        await run("pactl", ["-s", server, "set-sink-input-mute", index, "1"], { env }).catch(() => undefined);
      }
    },
    heardAfter(startedAt, timeoutMs = 30_000) {
      armedAt = startedAt;
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
          waiter = null;
          reject(new Error("the speaker never played the far end's tone"));
        }, timeoutMs);
        waiter = {
          resolve: (at) => {
            clearTimeout(timer);
            resolve(at);
          },
        };
      });
    },
    stop() {
      recorder.kill("SIGKILL");
      rmSync(home, { recursive: true, force: true });
    },
  };
}
