// Which platform the page's calling engine runs on: the browser's own WebRTC
// where the window has it, the shell's native legs inside a shell without it.
import { isDesktopShell } from "../../../lib/shell";
import { audioDevices } from "../audio/audioDevices";
import type { CallPlatform } from "../engine/types";
import { pageShellBridge } from "./shellBridge";
import { createShellPlatform } from "./shellPlatform";
import { createWebPlatform, hasPeerConnections } from "./webPlatform";

export function usesShellLegs(inShell: boolean = isDesktopShell, peerConnections: boolean = hasPeerConnections()): boolean {
  return inShell && !peerConnections;
}

export function createPagePlatform(notify: (text: string) => void): CallPlatform {
  if (!usesShellLegs()) return createWebPlatform(notify);
  return createShellPlatform(notify, pageShellBridge(), {
    micDevice: () => audioDevices().getPrefs().micId,
    speakerDevice: () => audioDevices().getPrefs().speakerId,
  });
}
