import { apiConfig, getApiToken, initApiClient } from "../../lib/api";
// Straight from its module: every page needs the service defaults, only the
// signed-in ones the socket code the rest of the real-time package holds.
import { setRealtimeServiceDefaults } from "../../lib/realtime/serviceDefaults";

/**
 * Makes the service client ready (once per page; later calls do nothing)
 * and lets real-time sockets find the service through it.
 */
export function bootServiceClient(): void {
  initApiClient();
  setRealtimeServiceDefaults({ baseUrl: () => apiConfig.BASE, authToken: () => getApiToken() });
}
