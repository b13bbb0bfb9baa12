import { waitFor } from "./wait";
import { clickAt, pressKey, typeText } from "./x11";

// Where the compact main window (420 × 560) shows the sign-in form's fields.
const EMAIL_AT = { x: 210, y: 243 };
const PASSWORD_AT = { x: 210, y: 321 };

/**
 * Signs in as a user does, on the sign-in page of the shown compact main
 * window, once the page is there (`pageReady`); the pages then keep the token
 * and hand the session to the shell. The form takes a submission only after
 * it has wiped the local data, so Return is pressed again until `signedIn`.
 */
export async function signInThroughLoginPage(
  mainWindow: number,
  { pageReady, signedIn }: { pageReady: () => Promise<boolean>; signedIn: () => boolean },
  { email = "demo@quillmere.test", password = "demo-password" }: { email?: string; password?: string } = {},
): Promise<void> {
  await waitFor(pageReady, "the sign-in page", { timeoutMs: 30_000 });
  await clickAt(mainWindow, EMAIL_AT.x, EMAIL_AT.y);
  await typeText(email);
  await clickAt(mainWindow, PASSWORD_AT.x, PASSWORD_AT.y);
  await typeText(password);
  await waitFor(
    async () => {
      if (signedIn()) return true;
      await pressKey("Return");
      return false;
    },
    "the sign-in to go through",
    { timeoutMs: 20_000, intervalMs: 500 },
  );
}
