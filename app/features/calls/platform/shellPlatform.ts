// The calling engine's platform inside the desktop shell, whose web engine
// has no WebRTC: the call legs run natively in the shell (shellCallLeg), the
// microphone check asks the shell's device list, and calls are possible only
// when the shell has its media elements.
import { logger } from "../../../lib/log";
import type { CallPlatform } from "../engine/types";
import { createShellCallLeg, type ShellLegOptions } from "./shellCallLeg";
import type { ShellCallBridge, ShellCallSupport } from "./shellBridge";
import { createShellDevices, type ShellDevices } from "./shellDevices";
import { shellMic } from "./shellMic";
import { RATE_LIMITED_TEXT } from "./webPlatform";

const log = logger.child({ module: "shellPlatform" });

export interface ShellPlatform extends CallPlatform {
  /** Settles once the shell has said whether it can carry calls. */
  ready: Promise<boolean>;
}

/**
 * `preferred` names the devices of the audio preferences (and the audio
 * manager the legs announce themselves to); a leg uses a device only when the
 * shell lists it (a preference chosen elsewhere, or unplugged since, means the
 * default). `devices` is the page's list of the shell's devices.
 */
export function createShellPlatform(
  notify: (text: string) => void,
  bridge: ShellCallBridge,
  preferred: ShellLegOptions = {},
  devices: ShellDevices = createShellDevices(bridge),
): ShellPlatform {
  const listed = (kind: "audioinput" | "audiooutput", id: string | null | undefined) => (devices.isListed(kind, id) ? id! : null);
  const options: ShellLegOptions = {
    micDevice: () => listed("audioinput", preferred.micDevice?.()),
    speakerDevice: () => listed("audiooutput", preferred.speakerDevice?.()),
    processing: preferred.processing,
    isListed: (kind, id) => devices.isListed(kind, id),
    devices: preferred.devices,
  };

  // Until the shell answers, a call may start: the answer comes within
  // moments of the page loading, long before anyone can dial.
  let support: ShellCallSupport | null = null;
  const ready = bridge.invoke<ShellCallSupport>("call_support").then(
    (answer) => {
      // An answer that doesn't say it can (none, or of another shape) means it can't.
      const reply: ShellCallSupport =
        answer && typeof answer === "object" && answer.available === true
          ? answer
          : { available: false, missing: Array.isArray(answer?.missing) ? answer.missing : [] };
      support = reply;
      if (reply.available) void devices.refresh().catch(() => undefined);
      if (!reply.available) log.warn({ missing: reply.missing.length }, "Calls cannot start in this shell: media elements missing");
      return reply.available;
    },
    (error: unknown) => {
      log.warn({ err: error }, "The shell did not say whether it can carry calls");
      support = { available: false, missing: [] };
      return false;
    },
  );

  return {
    ready,
    createCallLeg: (handlers, callId) => createShellCallLeg(handlers, callId, bridge, options),
    audio: {
      start: () => undefined,
      stop: () => undefined,
      setSpeaker: () => undefined,
      restartOutput: () => undefined,
    },
    callUi: {
      startCall: () => null,
      reportConnected: () => undefined,
      endCall: () => undefined,
    },
    mic: shellMic(devices),
    notifyRateLimited: () => notify(RATE_LIMITED_TEXT),
    canCall: () => support?.available ?? true,
  };
}
