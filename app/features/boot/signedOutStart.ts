// A page opened at the home without a stored token would load the home's
// code only for the home's loader to send it on to sign-in (the router loads
// a route's component beside its loader). Boot goes to sign-in first.

export const SIGN_IN_PATH = "/login";

interface StartLocation {
  readonly pathname: string;
}

interface StartHistory {
  readonly state: unknown;
  replaceState(state: unknown, unused: string, url: string): void;
}

/** Before the router starts: the home without a token starts at sign-in instead. Yields whether it moved. */
export function startSignedOutAtSignIn(hasStoredToken: boolean, location: StartLocation = window.location, history: StartHistory = window.history): boolean {
  if (hasStoredToken || location.pathname !== "/") return false;
  history.replaceState(history.state, "", SIGN_IN_PATH);
  return true;
}
