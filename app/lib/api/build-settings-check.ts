// The build's check of its service address (VITE_API_BASE_URL). The pages
// send the user's password and token to it, so a service reached over the
// network must be https (its real-time socket then wss); plain http or ws is
// for a service on this machine only (the stand-in service, a developer's).

const LOOPBACK_NAMES = new Set(["localhost", "::1", "[::1]"]);

/** Whether a host name is this machine: localhost (and its subdomains), 127.0.0.0/8 or ::1. */
export function isLoopbackHost(hostname: string): boolean {
  const host = hostname.toLowerCase().replace(/\.$/, "");
  if (LOOPBACK_NAMES.has(host) || host.endsWith(".localhost")) return true;
  const octets = host.split(".");
  return octets.length === 4 && octets[0] === "127" && octets.every((o) => /^\d{1,3}$/.test(o) && Number(o) <= 255);
}

/**
 * Why the service address cannot be built in, or null when it can. Empty
 * (the default) and a path on the page's own origin ("/api") are accepted.
 */
export function serviceAddressProblem(value: string | undefined): string | null {
  const text = (value ?? "").trim();
  // "//host" (and "/\host", which a browser reads the same way) is not a
  // path: it names another host, reached over whatever scheme the page has.
  if (/^[/\\][/\\]/.test(text)) {
    return `VITE_API_BASE_URL "${text}" names a host without a scheme; give the service's full address, such as https:${text.replace(/^[/\\]+/, "//")}`;
  }
  if (text === "" || text.startsWith("/")) return null;
  let url: URL;
  try {
    url = new URL(text);
  } catch {
    return `VITE_API_BASE_URL "${text}" is not a URL; give the service's address, such as https://api.example.com`;
  }
  const scheme = url.protocol.slice(0, -1);
  if (scheme === "https" || scheme === "wss") return null;
  if (scheme === "http" || scheme === "ws") {
    if (isLoopbackHost(url.hostname)) return null;
    return (
      `VITE_API_BASE_URL "${text}" is plain ${scheme} to ${url.hostname}, which is not this machine: ` +
      `passwords and tokens would cross the network unencrypted. Use https://${url.host}${url.pathname === "/" ? "" : url.pathname}`
    );
  }
  return `VITE_API_BASE_URL "${text}" uses ${scheme}:, which the pages cannot reach a service over; use https://`;
}
