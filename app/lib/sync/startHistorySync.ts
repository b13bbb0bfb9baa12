import { apiConfig, getApiToken, initApiClient, tokenStore } from "../api";
import { setRealtimeServiceDefaults } from "../realtime";
import { historySyncConnection, type HistorySyncConnection } from "./historySyncConnection";

export const RATE_LIMIT_MESSAGE = "You're going a bit fast — give it a moment and try again.";

export interface HistorySyncPageHooks {
  /** Shows an error toast; the rate-limit notice goes through it. */
  showErrorToast?: (message: string) => void;
  /** Where a refused sign-in sends the page; a full load of "/login" by default. */
  goToLogin?: () => void;
}

let hooks: HistorySyncPageHooks = {};
let listeningOnline = false;

historySyncConnection.setAuthFailureHandler(() => (hooks.goToLogin ?? (() => window.location.assign("/login")))());
historySyncConnection.setRateLimitHandler(() => hooks.showErrorToast?.(RATE_LIMIT_MESSAGE));

/** Lets the root page route the two notices through its own router and toasts. */
export function setHistorySyncPageHooks(next: HistorySyncPageHooks): void {
  hooks = next;
}

/** The browser's online event retries at once what waits for the network. */
export function nudgeOnOnline(connection: HistorySyncConnection, target: Pick<Window, "addEventListener">): void {
  target.addEventListener("online", () => connection.nudge("network"));
}

/** Starts history sync for the signed-in user (a stored token at load, or right after sign-in). */
export function startHistorySync(): void {
  initApiClient();
  setRealtimeServiceDefaults({ baseUrl: () => apiConfig.BASE, authToken: () => getApiToken() ?? tokenStore.get() });
  historySyncConnection.want("foreground", true);
  historySyncConnection.setSignedIn(true);
  if (!listeningOnline && typeof window !== "undefined") {
    listeningOnline = true;
    nudgeOnOnline(historySyncConnection, window);
  }
}
