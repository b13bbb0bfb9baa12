/**
 * The service base URL handed to the shell: the API base URL without its
 * trailing "/" when it is an http(s) URL, otherwise the page's own origin
 * (a relative base means the service shares the page's origin).
 */
export function shellBaseUrl(apiBaseUrl: string, pageOrigin: string = currentOrigin()): string {
  if (apiBaseUrl.startsWith("http://") || apiBaseUrl.startsWith("https://")) {
    return apiBaseUrl.replace(/\/+$/, "");
  }
  return pageOrigin;
}

function currentOrigin(): string {
  return typeof window === "undefined" ? "" : window.location.origin;
}
