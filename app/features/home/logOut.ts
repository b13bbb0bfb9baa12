import { hangUpForSignOut } from "../calls";

/** Signing out happens on the sign-in page: going there signs out. A call under way is hung up first. */
export function logOut(): void {
  hangUpForSignOut();
  window.location.assign("/login");
}
