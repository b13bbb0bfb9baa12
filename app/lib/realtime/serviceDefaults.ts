// Where sockets find the service when their owner gives no URL or token:
// the service client registers its base URL and bearer token here at boot.
import { realtimeUrlFor } from "./url";

export interface RealtimeServiceDefaults {
  baseUrl: () => string | null | undefined;
  authToken: () => string | null | undefined;
}

let defaults: RealtimeServiceDefaults = { baseUrl: () => undefined, authToken: () => undefined };

export function setRealtimeServiceDefaults(next: RealtimeServiceDefaults): void {
  defaults = next;
}

export function defaultRealtimeUrl(): string {
  return realtimeUrlFor(defaults.baseUrl() || "http://localhost");
}

export function defaultAuthToken(): string | null {
  return defaults.authToken() || null;
}
