// Which microphone texts apply: the desktop shells name their own system
// settings; everything else (a browser, the Linux shell) the browser's.
import { isMacShell, isWindowsShell } from "../../../lib/shell";
import type { MicHost } from "./blockedKind";

export function micHostOf(shell: { mac: boolean; windows: boolean }): MicHost {
  if (shell.mac) return "mac_shell";
  if (shell.windows) return "windows_shell";
  return "browser";
}

export const pageMicHost: MicHost = micHostOf({ mac: isMacShell, windows: isWindowsShell });
