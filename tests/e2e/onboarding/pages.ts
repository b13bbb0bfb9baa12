// Signed-out and onboarding pages in Chromium: a fresh context that reaches
// only loopback, and the stand-in's mail of an address.
import type { BrowserContext, Page } from "playwright-core";
import type { StandInWorld } from "../support/standIn";

export interface OpenPage {
  context: BrowserContext;
  page: Page;
  /** Every URL the page requested, in order. */
  requested: string[];
}

export interface OpenOptions {
  dark?: boolean;
  clock?: boolean;
  /** A user agent that names no headless browser (the analytics client ignores headless ones). */
  desktopAgent?: boolean;
}

export async function openSignedOut(world: StandInWorld, path: string, { dark = false, clock = false, desktopAgent = false }: OpenOptions = {}): Promise<OpenPage> {
  const answers = world.fixtures.answers ?? {};
  for (const name of ["runtimeConfigHandler", "publicHandler"]) {
    if (answers[name]?.config) answers[name].config.enable_dark_mode_web = dark ? true : undefined;
  }
  const userAgent = desktopAgent ? (await world.browser.newBrowserCDPSession().then(async (cdp) => (await cdp.send("Browser.getVersion")).userAgent)).replace("HeadlessChrome", "Chrome") : undefined;
  const context = await world.browser.newContext({ viewport: { width: 1280, height: 800 }, colorScheme: dark ? "dark" : "light", locale: "en-US", userAgent });
  const requested: string[] = [];
  await context.route(/.*/, (route) => {
    const url = route.request().url();
    requested.push(url);
    return /^http:\/\/127\.0\.0\.1[:/]/.test(url) ? route.fallback() : route.abort();
  });
  if (desktopAgent) {
    await context.addInitScript(() => {
      Object.defineProperty(Navigator.prototype, "webdriver", { get: () => false });
      Object.defineProperty(Navigator.prototype, "userAgentData", { get: () => undefined });
    });
  }
  const page = await context.newPage();
  if (clock) await page.clock.install();
  await page.goto(`${world.site.url}${path}`);
  return { context, page, requested };
}

export async function mailOf(world: StandInWorld, email: string): Promise<Array<{ kind: string; code?: string; link?: string; token?: string; phone_number?: string }>> {
  return (await world.control("GET", `/__control/accounts/mail?email=${encodeURIComponent(email)}`)).mail;
}

/** Empties the code boxes as a user does, key by key. */
export async function clearCode(page: Page) {
  await page.getByRole("textbox", { name: "Verification code" }).focus();
  for (let i = 0; i < 6; i++) await page.keyboard.press("Backspace");
}

/** Types a code into the code boxes. */
export async function typeCode(page: Page, code: string) {
  const input = page.getByRole("textbox", { name: "Verification code" });
  await input.focus();
  await page.keyboard.type(code);
}

/** A fresh context signed in as `email` (its token stored as sign-in stores it), on `path`. */
export async function openSignedIn(world: StandInWorld, email: string, password: string, path: string, options: OpenOptions = {}): Promise<OpenPage> {
  const answer = await fetch(`${world.service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email, password }),
  }).then((r) => r.json());
  const opened = await openSignedOut(world, "/__blank", options);
  await opened.page.evaluate(
    ([token, userId]) => {
      localStorage.setItem("quillmere-auth-token", token!);
      localStorage.setItem("current-user-storage", JSON.stringify({ state: { userId }, version: 0 }));
    },
    [answer.data.token as string, answer.data.user.id as string],
  );
  await opened.page.goto(`${world.site.url}${path}`);
  return opened;
}
