import { hangUpForSignOut } from "../calls";
import { leaveUnsaved } from "../../lib/unsaved";

/**
 * Signing out happens on the sign-in page: going there signs out, once every
 * editor let go of its changes. A call under way is hung up first.
 */
export function logOut(): void {
  leaveUnsaved(() => {
    hangUpForSignOut();
    window.location.assign("/login");
  });
}
