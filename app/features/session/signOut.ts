import { queryClient, setApiToken, tokenStore } from "../../lib/api";
// Module paths rather than the packages' entry files: the sign-in page runs
// this, and loads neither the database nor the presence hooks over it.
import { clearStoredSyncCursor } from "../../lib/db/storedDatabase";
import { runtimeConfigStore } from "../../lib/flags";
import { logger } from "../../lib/log";
import { currentUserStore } from "../../lib/stores/current-user-store";
import { localStorageOrNull } from "../../lib/stores/local-storage";
import { resetRegisteredStores } from "../../lib/stores/sign-out-reset";
import { resetAsk } from "../../lib/ask/askStore";
import { presenceStore } from "../../lib/presence/presenceStore";
import { typingStore } from "../../lib/presence/typingStore";
import { setHistorySyncSignedOut, whenHistorySyncIdleWithin } from "./historySync";

const log = logger.child({ module: "Auth" });

/**
 * How long sign-out waits for history sync to settle. A sync stuck on a
 * frame must not keep the sign-in page from rendering; the wipe that follows
 * on the sign-in page resets the database whatever sync still holds.
 */
export const SYNC_IDLE_WAIT_LIMIT_MS = 3_000;

export const POST_CHECKOUT_MARKER_KEY = "onboarding.postCheckout";

export interface SignOutSteps {
  stopHistorySync(): Promise<void>;
  /** Yields whether history sync went idle within the limit. */
  whenHistorySyncIdle(limitMs: number): Promise<boolean>;
  clearTokenStore(): void;
  clearApiToken(): void;
  clearSyncCursor(): Promise<void>;
  clearCurrentUser(): void;
  clearQueryCache(): void;
  resetRuntimeConfig(): void;
  resetPresence(): void;
  resetTyping(): void;
  resetAsk(): void;
  resetRegisteredStores(): void;
  clearLocalStorage(): void;
  resetAudioPreferences(): void;
  clearPostCheckoutMarker(): void;
}

// The audio device manager keeps state of its own; until it is part of the
// pages there is nothing of its to reset.
const nothingYet = () => {};

export const defaultSignOutSteps: SignOutSteps = {
  stopHistorySync: setHistorySyncSignedOut,
  whenHistorySyncIdle: whenHistorySyncIdleWithin,
  clearTokenStore: () => tokenStore.clear(),
  clearApiToken: () => setApiToken(null),
  clearSyncCursor: () => clearStoredSyncCursor(),
  clearCurrentUser: () => currentUserStore.getState().setUserId(null),
  clearQueryCache: () => queryClient.clear(),
  resetRuntimeConfig: () => runtimeConfigStore.getState().reset(),
  resetPresence: () => presenceStore.getState().reset(),
  resetTyping: () => typingStore.getState().reset(),
  resetAsk,
  resetRegisteredStores,
  clearLocalStorage: () => localStorageOrNull()?.clear(),
  resetAudioPreferences: nothingYet,
  clearPostCheckoutMarker: () => {
    try {
      window.sessionStorage.removeItem(POST_CHECKOUT_MARKER_KEY);
    } catch {
      // no session storage: no marker either
    }
  },
};

/**
 * Forgets everything of the signed-in user in this page: the token (and the
 * shell's copy), cached answers, stores and local storage. The service is not
 * told. The local database itself is wiped by the sign-in page afterwards.
 * Never fails: every step is local and the one that can fail is logged.
 */
export async function signOutLocally(steps: SignOutSteps = defaultSignOutSteps): Promise<void> {
  await steps.stopHistorySync();
  if (!(await steps.whenHistorySyncIdle(SYNC_IDLE_WAIT_LIMIT_MS))) {
    log.warn({ waited_ms: SYNC_IDLE_WAIT_LIMIT_MS }, "history sync still busy at sign-out; signing out anyway");
  }
  steps.clearTokenStore();
  steps.clearApiToken();
  try {
    await steps.clearSyncCursor();
  } catch (error) {
    log.error({ err: error }, "Error clearing sync cursor");
  }
  steps.clearCurrentUser();
  steps.clearQueryCache();
  steps.resetRuntimeConfig();
  steps.resetPresence();
  steps.resetTyping();
  steps.resetAsk();
  steps.resetRegisteredStores();
  steps.clearLocalStorage();
  steps.resetAudioPreferences();
  steps.clearPostCheckoutMarker();
}
