import { apiConfig, getApiToken, initApiClient } from "../../lib/api";
import { setRealtimeServiceDefaults } from "../../lib/realtime";

/**
 * Makes the service client ready (once per page; later calls do nothing)
 * and lets real-time sockets find the service through it.
 */
export function bootServiceClient(): void {
  initApiClient();
  setRealtimeServiceDefaults({ baseUrl: () => apiConfig.BASE, authToken: () => getApiToken() });
}
