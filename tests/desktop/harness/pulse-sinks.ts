import { execFile, spawn } from "node:child_process";
import { promisify } from "node:util";
import type { PrivatePulse } from "./pulse";

const run = promisify(execFile);

/** Speakers that come and go on a private PulseAudio daemon, as a headset unplugged during a call. */
export interface PulseSinks {
  /** Adds a null sink and makes it the default speaker; its module's index. */
  plug(name: string): Promise<string>;
  /** Takes the sink away, as when its device is unplugged. */
  unplug(module: string): Promise<void>;
  /** RMS (0…1) of what the named sink played over `ms`. */
  sinkRms(name: string, ms: number): Promise<number>;
}

export function pulseSinks(pulse: PrivatePulse): PulseSinks {
  const pactl = async (...args: string[]) => (await run("pactl", ["-s", pulse.server, ...args])).stdout.trim();
  return {
    async plug(name) {
      const module = await pactl("load-module", "module-null-sink", `sink_name=${name}`);
      await pactl("set-default-sink", name);
      return module;
    },
    async unplug(module) {
      await pactl("unload-module", module);
    },
    async sinkRms(name, ms) {
      const bytes = Math.round((48_000 * 2 * ms) / 1000);
      const recorder = spawn("parec", ["-s", pulse.server, "-d", `${name}.monitor`, "--raw", "--format=s16le", "--rate=48000", "--channels=1"], {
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
    },
  };
}
