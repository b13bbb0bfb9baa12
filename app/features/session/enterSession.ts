// What every sign-in page does once the service has taken the password: a
// sign-in that cannot finish is one more failed sign-in, and a signed-in user
// is made the current one before history sync starts for them.
import { logger } from "../../lib/log";
import { currentUserStore } from "../../lib/stores/current-user-store";
import { startHistorySync } from "./historySync";
import { login, UNEXPECTED_MESSAGE, type LoginResult } from "./login";

const log = logger.child({ module: "Auth" });

/** `login` that never throws: storing the token can (storage full or refused), which is a failed sign-in too. */
export async function loginOrFailure(email: string, password: string): Promise<LoginResult> {
  try {
    return await login(email, password);
  } catch (error) {
    log.error({ err: error }, "sign-in failed");
    return { success: false, error: UNEXPECTED_MESSAGE };
  }
}

/** Makes the signed-in user the current one and starts history sync; a sync that does not start is logged. */
export function enterSession(userId: string): void {
  currentUserStore.getState().setUserId(userId);
  startHistorySync().catch((error: unknown) => log.warn({ err: error }, "history sync did not start"));
}
