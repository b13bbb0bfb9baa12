// One Chromium test file's world: the pages built against a stand-in service
// of their own, served on 127.0.0.1, and pages signed in as the demo user.
// Every screen's browser tests start from here instead of repeating it.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { loadFixtures } from "../../fake-service/fixtures.mjs";
import { startFakeService, type FakeService } from "../../fake-service/server.mjs";
import { buildPages, freePort, serveSite, type StaticSite } from "../boot/harness";
import { launchChromium } from "../ui-kit/browser";
import { analyticsHost, serveSharedPages, sharesBuild, TEST_ANALYTICS_KEY } from "./sharedPages";

export const DEMO = { email: "demo@quillmere.test", password: "demo-password" };
export const TOKEN_KEY = "quillmere-auth-token";

export interface StandInWorld {
  site: StaticSite;
  service: FakeService;
  browser: Browser;
  /** The service's live fixtures: areas keep their lists in them. */
  fixtures: any;
  /** A control API call; throws on a status other than 2xx. */
  control(method: string, path: string, body?: unknown): Promise<any>;
  /** Logged requests of one operation, oldest first. */
  requests(operation: string): Promise<Array<{ body: any; status: number; path: string; method: string }>>;
  /** A fresh context signed in as the demo user, on the home page. */
  signedIn(options?: SignedInOptions): Promise<{ context: BrowserContext; page: Page }>;
  close(): Promise<void>;
}

export interface SignedInOptions {
  dark?: boolean;
  width?: number;
  height?: number;
  /** Extra Chromium context options (permissions, locale, …). */
  contextOptions?: Parameters<Browser["newContext"]>[0];
  /** Path to open instead of "/". */
  path?: string;
}

/** Builds the pages and starts the stand-in; call from beforeAll (give it a 300 s timeout). */
export async function startStandInWorld({ env = {}, fixtures = loadFixtures(), browserArgs = [] }: { env?: Record<string, string>; fixtures?: any; browserArgs?: readonly string[] } = {}): Promise<StandInWorld> {
  const [sitePort, servicePort] = [await freePort(), await freePort()];
  // The run's shared build serves files without build settings of their own.
  let buildDir = "";
  const shared = sharesBuild(env) ? await serveSharedPages(sitePort, `http://127.0.0.1:${servicePort}`) : null;
  const site: StaticSite = shared ?? (await buildOwnPages());
  async function buildOwnPages() {
    mkdirSync(resolve("out"), { recursive: true });
    buildDir = mkdtempSync(join(resolve("out"), "e2e-build-"));
    await buildPages(buildDir, {
      VITE_API_BASE_URL: `http://127.0.0.1:${servicePort}`,
      VITE_TELEMETRY_ENDPOINT: `http://127.0.0.1:${sitePort}`,
      VITE_ANALYTICS_KEY: TEST_ANALYTICS_KEY,
      VITE_ANALYTICS_HOST: analyticsHost(`http://127.0.0.1:${servicePort}`),
      ...env,
    });
    return serveSite(join(buildDir, "client"), sitePort);
  }
  const service = await startFakeService({ port: servicePort, fixtures });
  const browser = await launchChromium(browserArgs);

  async function control(method: string, path: string, body?: unknown) {
    const response = await fetch(service.url + path, {
      method,
      headers: { "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${await response.text()}`);
    return response.json();
  }

  async function requests(operation: string) {
    const log = (await control("GET", "/__control/requests")).requests as Array<{ operation: string; body: any; status: number; path: string; method: string }>;
    return log.filter((r) => r.operation === operation);
  }

  async function signedIn({ dark = false, width = 1500, height = 860, contextOptions = {}, path = "/" }: SignedInOptions = {}) {
    // Dark mode is a flag of the runtime configuration; each page sets it its way.
    const answers = fixtures.answers ?? {};
    for (const name of ["runtimeConfigHandler", "publicHandler"]) {
      if (answers[name]?.config) answers[name].config.enable_dark_mode_web = dark ? true : undefined;
    }
    const context = await browser.newContext({ viewport: { width, height }, colorScheme: dark ? "dark" : "light", locale: "en-US", ...contextOptions });
    // Nothing leaves the machine: only loopback answers.
    await context.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
    const page = await context.newPage();
    const answer = await fetch(`${service.url}/auth/login-with-password`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(DEMO),
    }).then((r) => r.json());
    // Stored once per tab, so a sign-out inside the test stays signed out on reload.
    await page.addInitScript(
      ([key, token]) => {
        if (sessionStorage.getItem("token-stored") === null) {
          localStorage.setItem(key!, token!);
          sessionStorage.setItem("token-stored", "1");
        }
      },
      [TOKEN_KEY, answer.data.token as string],
    );
    await page.goto(`${site.url}${path}`);
    if (dark) await page.waitForSelector("html[data-mode=dark]");
    return { context, page };
  }

  return {
    site,
    service,
    browser,
    fixtures,
    control,
    requests,
    signedIn,
    async close() {
      await browser.close();
      await service.close();
      await site.close();
      if (buildDir) rmSync(buildDir, { recursive: true, force: true });
    },
  };
}

/** A screenshot after animations settle, into `dir`. */
export async function shot(page: Page, dir: string, name: string) {
  mkdirSync(dir, { recursive: true });
  await page.waitForTimeout(350);
  await page.screenshot({ path: join(dir, `${name}.png`) });
}
