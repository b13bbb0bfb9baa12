import type { ControlApi } from "./control";
import { signInThroughLoginPage } from "./login-page";
import { waitForProcessesWithEnvToEnd } from "./home-processes";
import { makePrivateHome, type PrivateHome } from "./private-home";
import { launchProgram } from "./program";
import { screenshot } from "./screenshot";
import { readStoredSession } from "./session-file";
import { waitFor } from "./wait";
import { findWindow, isMapped } from "./x11";

/**
 * Private folders in which the user has signed in once, as after an earlier
 * run: the program is started, signed in on its sign-in page (the pages keep
 * the token in their storage and hand the session to the shell, which stores
 * it), then ended. The token is the one the shell stored. The stand-in's
 * request log tells when the pages have mounted (they ask for the public
 * runtime configuration then).
 */
export async function signedInHome(
  control: ControlApi,
  credentials?: { email?: string; password?: string },
): Promise<{ home: PrivateHome; token: string }> {
  const home = makePrivateHome();
  const program = launchProgram(home);
  let main: number | null = null;
  try {
    // A first start on a loaded machine builds the web engine's caches.
    main = await waitFor(() => findWindow("Quillmere"), "the main window", { timeoutMs: 60_000 });
    await waitFor(() => isMapped(main!), "the main window to be shown", { timeoutMs: 30_000 });
    const pageReady = async () =>
      (await control.requests()).some((r) => (r as { path?: string }).path === "/runtime-config/public");
    await signInThroughLoginPage(main, { pageReady, signedIn: () => readStoredSession(home) !== null }, credentials);
    const session = readStoredSession(home)!;
    program.kill("SIGTERM");
    const status = await program.waitExit();
    if (status.code !== 0) throw new Error(`the signed-in run ended with ${JSON.stringify(status)}`);
    // The web engine's helpers write the pages' storage out as they end: the
    // next run starts after them.
    waitForProcessesWithEnvToEnd(`XDG_CACHE_HOME=${home.cacheHome}`);
    return { home, token: session.token };
  } catch (error) {
    // What the page showed, for the failure's reader.
    if (main !== null) await screenshot(main, "sign-in-failed").catch(() => undefined);
    await program.kill();
    home.remove();
    throw error;
  }
}
