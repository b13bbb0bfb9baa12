// The page's one source of microphones and speakers: the desktop shell's
// list where the shell carries the calls, else the browser's media devices.
import { browserDeviceSource, type DeviceSource } from "../audio/deviceSource";
import { usesShellLegs } from "./legChoice";
import { pageShellBridge } from "./shellBridge";
import { createShellDevices, type ShellDevices } from "./shellDevices";

let shellDevices: ShellDevices | null = null;
let browserDevices: DeviceSource | null = null;

/** The shell's devices over the page's bridge (made once). */
export function pageShellDevices(): ShellDevices {
  return (shellDevices ??= createShellDevices(pageShellBridge()));
}

/** Where the page's menus and settings list devices; null where there is no list at all. */
export function pageDeviceSource(): DeviceSource | null {
  if (usesShellLegs()) return pageShellDevices();
  if (typeof navigator === "undefined" || !navigator.mediaDevices) return null;
  return (browserDevices ??= browserDeviceSource(navigator.mediaDevices));
}
