// The microphone check inside the desktop shell, whose calls take the
// microphone natively: no page permission to ask for, only whether the
// shell lists a microphone at all.
import { logger } from "../../../lib/log";
import { classifyMicError, micUnavailable } from "../engine/micErrors";
import type { CallPlatform } from "../engine/types";
import type { ShellDevices } from "./shellDevices";

const log = logger.child({ module: "micPermission" });

export function shellMic(devices: ShellDevices): CallPlatform["mic"] {
  return {
    // The shell's microphones need no page permission.
    permission: () => Promise.resolve("granted"),
    async request() {
      const hasMicrophone = (list: readonly { kind: string }[]) => list.some((d) => d.kind === "audioinput");
      let list;
      try {
        list = await devices.refresh();
        // A list without a microphone may be one taken before the sound
        // server came: the shell looks at the server again when asked.
        if (!hasMicrophone(list)) list = await devices.refresh();
      } catch (error) {
        log.info({ micCode: "mic_unavailable", err: error }, "Microphone not available");
        return micUnavailable();
      }
      if (hasMicrophone(list)) return null;
      const record = classifyMicError({ name: "NotFoundError" });
      log.info({ micCode: record?.code }, "Microphone not available");
      return record;
    },
  };
}
