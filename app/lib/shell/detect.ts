import { hasShellInternals } from "./page-object";

const userAgent = typeof navigator === "undefined" ? "" : navigator.userAgent;

/** The page runs inside a desktop shell (its page scripts were injected). */
export const isDesktopShell: boolean = hasShellInternals();

/** A Mac, in the shell or in a browser (for shortcut notation). */
export const isMacUserAgent: boolean = userAgent.includes("Mac");

export const isMacShell: boolean = isDesktopShell && isMacUserAgent;

export const isWindowsShell: boolean = isDesktopShell && userAgent.includes("Win");

export type ShellPlatform = "macos" | "windows" | "web";

/** Sent to the service as the client type. */
export const shellPlatform: ShellPlatform = isMacShell ? "macos" : isWindowsShell ? "windows" : "web";
