/**
 * The address a link put after "#email=" in the page's URL, removed from the
 * address bar at once (before anything reports the page's address); "" when
 * there is none.
 */
export function takeFragmentEmail(location: Pick<Location, "hash" | "pathname" | "search"> = window.location, history: Pick<History, "replaceState" | "state"> = window.history): string {
  const match = /^#(?:.*&)?email=([^&]*)/.exec(location.hash);
  if (!match) return "";
  history.replaceState(history.state, "", `${location.pathname}${location.search}`);
  try {
    return decodeURIComponent(match[1]!.replace(/\+/g, " ")).trim();
  } catch {
    return "";
  }
}
