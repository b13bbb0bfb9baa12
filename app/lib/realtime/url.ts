// Where the real-time socket of a service lives: "/ws" on the service's
// host, over wss for https and ws otherwise.

function pageOrigin(): string {
  return globalThis.location?.origin ?? "http://localhost";
}

export function realtimeUrlFor(baseUrl: string | null | undefined, origin: string = pageOrigin()): string {
  const url = new URL(baseUrl && baseUrl.startsWith("http") ? baseUrl : origin);
  const secure = url.protocol === "https:";
  const defaultPort = secure ? "443" : "80";
  // URL drops a port equal to its scheme's default; an explicit one stays.
  const port = url.port && url.port !== defaultPort ? `:${url.port}` : "";
  return `${secure ? "wss:" : "ws:"}//${url.hostname}${port}/ws`;
}

export function toRealtimeUrl(value: string, origin?: string): string {
  return value.startsWith("ws://") || value.startsWith("wss://") ? value : realtimeUrlFor(value, origin);
}
