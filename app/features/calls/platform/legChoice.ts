// Which media legs the page's calls run on: the browser's own WebRTC where
// the window has it, the shell's native legs inside a shell without it.
import { isDesktopShell } from "../../../lib/shell";

/** Whether this window has WebRTC peer connections (Debian's WebKitGTK has none). */
export function hasPeerConnections(): boolean {
  return typeof globalThis.RTCPeerConnection === "function";
}

export function usesShellLegs(inShell: boolean = isDesktopShell, peerConnections: boolean = hasPeerConnections()): boolean {
  return inShell && !peerConnections;
}
