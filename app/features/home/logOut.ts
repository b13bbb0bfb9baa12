/** Signing out happens on the sign-in page: going there signs out. */
export function logOut(): void {
  window.location.assign("/login");
}
