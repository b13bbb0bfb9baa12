import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { monitorRms, type PrivatePulse } from "./pulse";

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
    sinkRms: (name, ms) => monitorRms(pulse.server, name, ms),
  };
}
