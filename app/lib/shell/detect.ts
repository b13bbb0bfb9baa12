import { hasShellInternals } from "./page-object";

const userAgent = typeof navigator === "undefined" ? "" : navigator.userAgent;

/** The page runs inside a desktop shell (its page scripts were injected). */
export const isDesktopShell: boolean = hasShellInternals();

/** A Mac, in the shell or in a browser (for shortcut notation). */
export const isMacUserAgent: boolean = userAgent.includes("Mac");

export const isMacShell: boolean = isDesktopShell && isMacUserAgent;

export const isWindowsShell: boolean = isDesktopShell && userAgent.includes("Win");

export type ShellPlatform = "macos" | "windows" | "web";

/**
 * Sent to the service as the client type. Inside the shell the pages are the
 * desktop program whatever system it runs on (the Linux shell stands in for
 * the Windows one): signing in as "web" would make it one more browser, so
 * switching ringing off for it would switch every browser off too.
 */
export const shellPlatform: ShellPlatform = isMacShell ? "macos" : isDesktopShell ? "windows" : "web";
