import { waitFor } from "./wait";
import { activateWindow, activeWindow, clickAt, pressKey, typeText } from "./x11";

// Where the compact main window (420 × 560) shows the sign-in form's e-mail field.
const EMAIL_AT = { x: 210, y: 243 };

/**
 * Signs in as a user does, on the sign-in page of the shown compact main
 * window, once the page is there (`pageReady`); the pages then keep the token
 * and hand the session to the shell. Keys go to the active window, so the
 * window is made active first. The form takes a submission only after it
 * has wiped the local data, and one made too early may end in its "enter
 * both" alert: the fill is repeated (the alert closed with Escape) until
 * `signedIn`.
 */
export async function signInThroughLoginPage(
  mainWindow: number,
  { pageReady, signedIn }: { pageReady: () => Promise<boolean>; signedIn: () => boolean },
  { email = "demo@quillmere.test", password = "demo-password" }: { email?: string; password?: string } = {},
): Promise<void> {
  await waitFor(pageReady, "the sign-in page", { timeoutMs: 90_000 });
  await waitFor(
    async () => {
      if (signedIn()) return true;
      await pressKey("Escape");
      await activateWindow(mainWindow);
      if ((await activeWindow()) !== mainWindow) return false;
      // Into the e-mail by a click, then on by keys alone: the web engine
      // takes keys in their order, but a click may overtake keys it has not
      // handled yet (a click on the password would take the e-mail's last
      // letters there).
      await clickAt(mainWindow, EMAIL_AT.x, EMAIL_AT.y);
      await pressKey("ctrl+a");
      await typeText(email);
      await pressKey("Tab");
      await pressKey("ctrl+a");
      await typeText(password);
      await pressKey("Return");
      return waitFor(signedIn, "the session", { timeoutMs: 8_000 }).catch(() => false);
    },
    "the sign-in to go through",
    { timeoutMs: 75_000, intervalMs: 200 },
  );
}
