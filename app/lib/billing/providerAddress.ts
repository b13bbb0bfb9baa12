// Following the payment provider's pages (top-up, card, checkout). The
// service answers the address; the pages check it before the window goes
// there: https anywhere, or plain http only to this computer's loopback
// addresses (the local stand-in service). Anything else (a script address,
// data:, plain http across the network, an address without a scheme) is
// refused: a script address would run in the pages' own origin, and plain
// http would carry the payment in clear.
import { isDesktopShell } from "../shell/detect";
import { error as showError, success as showSuccess } from "../toasts/toastStore";

const IPV4_LOOPBACK = /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/;

/** "localhost" itself, 127.0.0.0/8 or ::1, as the URL parser writes host names. */
function isLoopbackHostname(hostname: string): boolean {
  return hostname === "localhost" || hostname === "[::1]" || IPV4_LOOPBACK.test(hostname);
}

/** The address as it will be followed, or null when the pages must not go there. */
export function providerAddress(value: unknown): string | null {
  if (typeof value !== "string" || value.trim() === "") return null;
  let url: URL;
  try {
    // No base: a relative address is not a provider's page.
    url = new URL(value);
  } catch {
    return null;
  }
  if (url.protocol === "https:") return url.href;
  if (url.protocol === "http:" && isLoopbackHostname(url.hostname)) return url.href;
  return null;
}

/**
 * Where following an address left the pages:
 * - "away": the window is going to the provider's page (a browser tab);
 * - "browser": the desktop shell opened it in the system browser and the view stays;
 * - "refused": the address failed the check and nothing happened.
 */
export type FollowOutcome = "away" | "browser" | "refused";

/** What the shell says once the provider's page is open in the system browser. */
export const FINISH_IN_BROWSER = "Finish paying in your browser.";

export interface FollowDeps {
  inShell: boolean;
  assign(url: string): void;
}

/** How the pages navigate: the window's own location, and whether a desktop shell hands it on. */
export const providerNavigation: FollowDeps = {
  inShell: isDesktopShell,
  assign: (url) => window.location.assign(url),
};

/**
 * Sends the window to a provider's page when the address passes the check;
 * `beforeLeave` runs just before (the top-up leaves its mark there). In the
 * desktop shell the same navigation opens the system browser instead.
 */
export function followProviderAddress(value: unknown, beforeLeave?: () => void, deps: FollowDeps = providerNavigation): FollowOutcome {
  const address = providerAddress(value);
  if (address === null) return "refused";
  beforeLeave?.();
  deps.assign(address);
  return deps.inShell ? "browser" : "away";
}

/**
 * The end of a payment step whose reply names the provider's page: the
 * window goes there, or in the shell the system browser opens it and the
 * pages say so; a reply without an acceptable address shows the step's
 * failure text, since nothing was started.
 */
export function finishProviderStep(value: unknown, failure: string, beforeLeave?: () => void, deps: FollowDeps = providerNavigation): FollowOutcome {
  const outcome = followProviderAddress(value, beforeLeave, deps);
  if (outcome === "refused") showError(failure);
  else if (outcome === "browser") showSuccess(FINISH_IN_BROWSER);
  return outcome;
}
