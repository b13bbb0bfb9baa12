import { leaveUnsaved } from "../../lib/unsaved";

/** Signing out happens on the sign-in page: going there signs out, once every editor let go of its changes. */
export function logOut(): void {
  leaveUnsaved(() => window.location.assign("/login"));
}
