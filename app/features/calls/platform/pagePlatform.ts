// Which platform the page's calling engine runs on: the browser's own WebRTC
// where the window has it, the shell's native legs inside a shell without it.
import { audioDevices } from "../audio/audioDevices";
import type { CallPlatform } from "../engine/types";
import { usesShellLegs } from "./legChoice";
import { pageShellDevices } from "./pageDevices";
import { pageShellBridge } from "./shellBridge";
import { createShellPlatform } from "./shellPlatform";
import { createWebPlatform } from "./webPlatform";

export { usesShellLegs };

export function createPagePlatform(notify: (text: string) => void): CallPlatform {
  if (!usesShellLegs()) return createWebPlatform(notify);
  return createShellPlatform(
    notify,
    pageShellBridge(),
    {
      micDevice: () => audioDevices().getPrefs().micId,
      speakerDevice: () => audioDevices().getPrefs().speakerId,
      processing: () => audioDevices().getPrefs(),
      devices: audioDevices(),
    },
    pageShellDevices(),
  );
}
