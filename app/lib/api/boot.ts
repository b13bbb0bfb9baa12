import { APP_VERSION, API_BASE_URL } from "./build-settings";
import { configureApiClient, setApiToken } from "./config";
import { handSessionToShell, tokenStore } from "./token-store";

let initialised = false;

/**
 * Configures the service client once per page load (later calls do
 * nothing) and, when a token is stored, signs the client in and hands the
 * session to the shell.
 */
export function initApiClient(baseUrl: string = API_BASE_URL): void {
  if (initialised) return;
  initialised = true;
  configureApiClient({ baseUrl, appVersion: APP_VERSION });
  const token = tokenStore.get();
  if (token) {
    setApiToken(token);
    handSessionToShell(token);
  }
}
