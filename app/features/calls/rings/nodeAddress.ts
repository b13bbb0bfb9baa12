// Where the pages may send the user's token on a call's behalf: to call
// nodes and call backends over TLS (https, wss) anywhere, and in clear text
// (http, ws) only to this computer's own loopback addresses, where the local
// stand-in service and its call node live. Every node or backend address is
// checked here in the form it is used in, just before it is used; a refusal
// names the scheme only, never the address (it may carry the token or a
// signed query).

export interface NodeAddressRefusal {
  scheme: string;
  reason: string;
}

export class NodeAddressRefused extends Error {
  readonly scheme: string;
  constructor(refusal: NodeAddressRefusal) {
    super(refusal.reason);
    this.name = "NodeAddressRefused";
    this.scheme = refusal.scheme;
  }
}

export const UNREADABLE: NodeAddressRefusal = { scheme: "unreadable", reason: "refusing a call node address that is not a URL" };

const IPV4_LOOPBACK = /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/;

/**
 * Whether a URL's host name (as the URL parser gives it: lower case, IPv4 in
 * dotted form, IPv6 in brackets) is this computer: "localhost" itself (not
 * "localhost." nor a name under it), 127.0.0.0/8 or ::1.
 */
export function isLoopbackHostname(hostname: string): boolean {
  return hostname === "localhost" || hostname === "[::1]" || IPV4_LOOPBACK.test(hostname);
}

/** Why the token must not go to this address, or null when it may. */
export function nodeAddressRefusal(address: string): NodeAddressRefusal | null {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return UNREADABLE;
  }
  const scheme = url.protocol.slice(0, -1);
  if (scheme === "https" || scheme === "wss") return null;
  if (scheme === "http" || scheme === "ws") {
    if (isLoopbackHostname(url.hostname)) return null;
    return { scheme, reason: `refusing to send the token over plain ${scheme} to a host that is not this computer` };
  }
  return { scheme, reason: `refusing a call node address over ${scheme}:` };
}

/** The address itself when the token may go there; a `NodeAddressRefused` otherwise. */
export function checkedNodeUrl(address: string): string {
  const refusal = nodeAddressRefusal(address);
  if (refusal) throw new NodeAddressRefused(refusal);
  return address;
}
