import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Browser, BrowserContext, BrowserContextOptions, Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadFixtures } from "../../fake-service/fixtures.mjs";
import { startFakeService, type FakeService } from "../../fake-service/server.mjs";
import { launchChromium } from "../ui-kit/browser";
import { buildPages, freePort, serveSite, type StaticSite } from "./harness";
import { storedContent } from "./localDatabase";

const DEMO_EMAIL = "demo@quillmere.test";
const DEMO_PASSWORD = "demo-password";
const TOKEN_KEY = "quillmere-auth-token";
const SCREENSHOTS = resolve("out/e2e-boot");

const fixtures = loadFixtures();
const publicConfig = fixtures.answers.publicHandler;

let buildDir: string;
let site: StaticSite;
let service: FakeService;
let browser: Browser;
let context: BrowserContext;

beforeAll(async () => {
  const [sitePort, servicePort] = [await freePort(), await freePort()];
  // Inside the project: the build renders the host page once in Node and
  // resolves packages from here.
  mkdirSync(resolve("out"), { recursive: true });
  buildDir = mkdtempSync(join(resolve("out"), "boot-build-"));
  await buildPages(buildDir, {
    VITE_API_BASE_URL: `http://127.0.0.1:${servicePort}`,
    VITE_TELEMETRY_ENDPOINT: `http://127.0.0.1:${sitePort}`,
    VITE_TELEMETRY_TOKEN: "test-ingest-token",
    VITE_TELEMETRY_DATASET: "prod",
  });
  site = await serveSite(join(buildDir, "client"), sitePort, {
    "/__test/reader.html": resolve("tests/e2e/boot/reader.html"),
    "/__test/lokijs.js": resolve("node_modules/lokijs/src/lokijs.js"),
    "/__test/loki-idb.js": resolve("node_modules/lokijs/src/incremental-indexeddb-adapter.js"),
  });
  service = await startFakeService({ port: servicePort, fixtures });
  browser = await launchChromium();
  mkdirSync(SCREENSHOTS, { recursive: true });
});

afterAll(async () => {
  await browser?.close();
  await service?.close();
  await site?.close();
  if (buildDir) rmSync(buildDir, { recursive: true, force: true });
});

afterEach(async () => {
  await context?.close();
  await control("POST", "/__control/reset");
  fixtures.answers.publicHandler = publicConfig;
});

async function control(method: string, path: string, body?: unknown) {
  const response = await fetch(service.url + path, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
  return response.json();
}

async function openPage(options: BrowserContextOptions = {}): Promise<Page> {
  context = await browser.newContext({ viewport: { width: 1100, height: 760 }, ...options });
  // Loopback only: anything else the page asks for is refused.
  await context.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
  return context.newPage();
}

function path(page: Page): string {
  const url = new URL(page.url());
  return url.pathname + url.search;
}

async function signInForm(page: Page) {
  const button = page.getByRole("button", { name: "Sign in" });
  await button.waitFor();
  // Enabled once the local database wipe has ended.
  await page.waitForFunction(() => {
    const submit = [...document.querySelectorAll("button")].find((b) => b.textContent === "Sign in");
    return submit !== undefined && !submit.disabled;
  });
  return {
    email: page.getByLabel("Email"),
    password: page.getByLabel("Password"),
    button,
  };
}

async function signIn(page: Page, email = DEMO_EMAIL, password = DEMO_PASSWORD) {
  await page.goto(`${site.url}/login`);
  const form = await signInForm(page);
  await form.email.fill(email);
  await form.password.fill(password);
  await form.button.click();
}

/** A token the stand-in service accepts, stored before the page's scripts run. */
async function storeToken(page: Page) {
  const answer = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: DEMO_EMAIL, password: DEMO_PASSWORD }),
  }).then((r) => r.json());
  const token = answer.data.token as string;
  await page.addInitScript(([key, value]) => {
    if (sessionStorage.getItem("token-stored") === null) {
      localStorage.setItem(key!, value!);
      sessionStorage.setItem("token-stored", "1");
    }
  }, [TOKEN_KEY, token]);
  return token;
}

/** The signed-in home is up: its sidebar offers Logout. */
async function homeShown(page: Page) {
  await page.getByRole("button", { name: "Logout" }).waitFor();
}

function nextAlert(page: Page): Promise<string> {
  return new Promise((done) => {
    page.once("dialog", (dialog) => {
      done(dialog.message());
      void dialog.accept();
    });
  });
}

interface LogRecord {
  body: { stringValue: string };
  attributes: Array<{ key: string; value: { stringValue?: string } }>;
}

/** Every log record the pages shipped so far. */
const records = () =>
  site.telemetry
    .filter((post) => post.path === "/v1/logs")
    .flatMap((post) => (post.body as { resourceLogs: Array<{ scopeLogs: Array<{ logRecords: LogRecord[] }> }> }).resourceLogs)
    .flatMap((r) => r.scopeLogs.flatMap((s) => s.logRecords));

describe("routes", () => {
  it("sends a visitor without a token from / to the sign-in form", async () => {
    const page = await openPage();
    await page.goto(site.url);
    await page.waitForURL("**/login");
    await signInForm(page);
    expect(await page.getByRole("heading", { name: "Login to your account" }).isVisible()).toBe(true);
    expect(await page.getByRole("button", { name: "Sign up" }).isVisible()).toBe(true);
    expect(await page.getByRole("button", { name: "Forgot your password?" }).isVisible()).toBe(true);
  });

  // What only the signed-in pages hold: the local database's storage driver,
  // history sync and the page socket (found by texts their code carries).
  const SIGNED_IN_CODE: Array<[string, RegExp]> = [
    ["the local database", /LokiIncrementalData/],
    ["history sync", /[`"']history-sync[`"']/],
    ["the page socket", /[`"']WsHeartbeat[`"']/],
  ];

  it.each([
    ["opened at sign-in", "/login"],
    ["opened at the home without a token", "/"],
  ])("loads none of the home's code, the database, sync or the page socket on the sign-in page %s", async (_, start) => {
    const page = await openPage();
    const scripts = new Map<string, Promise<string>>();
    page.on("response", (response) => {
      if (response.request().resourceType() === "script") scripts.set(new URL(response.url()).pathname, response.text().catch(() => ""));
    });
    await page.goto(`${site.url}${start}`);
    await page.waitForURL("**/login");
    await signInForm(page);
    interface ManifestRoute {
      module: string;
      imports?: string[];
      clientLoaderModule?: string;
    }
    const routes = await page.evaluate(
      () => (window as unknown as { __reactRouterManifest: { routes: Record<string, ManifestRoute> } }).__reactRouterManifest.routes,
    );
    const files = (id: string) => {
      const route = routes[id]!;
      return [route.module, ...(route.imports ?? []), ...(route.clientLoaderModule ? [route.clientLoaderModule] : [])];
    };
    const loaded = [...scripts.keys()];
    const signInFiles = new Set([...files("root"), ...files("routes/login")]);
    const homeOnly = files("routes/home").filter((file) => !signInFiles.has(file));
    expect(homeOnly.length).toBeGreaterThan(0);
    expect(loaded.filter((file) => homeOnly.includes(file))).toEqual([]);
    expect(loaded).toContain(routes["routes/login"]!.module);
    const texts = await Promise.all([...scripts].map(async ([file, text]) => [file, await text] as const));
    const found = SIGNED_IN_CODE.flatMap(([what, mark]) => texts.filter(([, text]) => mark.test(text)).map(([file]) => `${what} in ${file}`));
    expect(found).toEqual([]);
    // The marks do find that code once signed in (they would pass vacuously otherwise).
    await storeToken(page);
    await page.goto(site.url);
    await homeShown(page);
    const all = await Promise.all([...scripts.values()]);
    for (const [, mark] of SIGNED_IN_CODE) expect(all.some((text) => mark.test(text))).toBe(true);
  });

  it("sends a signed-in user from /signup to /", async () => {
    const page = await openPage();
    await storeToken(page);
    await page.goto(`${site.url}/signup`);
    await homeShown(page);
    expect(path(page)).toBe("/");
  });

  it("sends a signed-out visitor of the consent page to sign in, and back after signing in", async () => {
    const page = await openPage();
    await page.goto(`${site.url}/oauth/consent?client_id=app_1&redirect_uri=https%3A%2F%2Fapp.test%2Fcb&scope=calls`);
    await page.waitForURL("**/login?**");
    const consent = "/oauth/consent?client_id=app_1&redirect_uri=https%3A%2F%2Fapp.test%2Fcb&scope=calls";
    expect(path(page)).toBe(`/login?next=${encodeURIComponent(consent)}`);
    const form = await signInForm(page);
    await form.email.fill(DEMO_EMAIL);
    await form.password.fill(DEMO_PASSWORD);
    await form.button.click();
    await page.waitForURL("**/oauth/consent?**");
    expect(path(page)).toBe(consent);
  });

  it("follows no next parameter but the consent page", async () => {
    const page = await openPage();
    await page.goto(`${site.url}/login?next=${encodeURIComponent("/oauth/consentx?client_id=1")}`);
    const form = await signInForm(page);
    await form.email.fill(DEMO_EMAIL);
    await form.password.fill(DEMO_PASSWORD);
    await form.button.click();
    await homeShown(page);
    expect(path(page)).toBe("/");
  });

  it("shows the 404 page for an unknown path, its first render matching the host page", async () => {
    const page = await openPage();
    const pageErrors: string[] = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await page.goto(`${site.url}/no/such/page`);
    await page.getByRole("heading", { name: "This page doesn't exist" }).waitFor();
    expect(await page.getByText("The link may be old or mistyped.").isVisible()).toBe(true);
    // A hydration mismatch (React's error #418) would surface here and be reported as an uncaught error.
    await page.evaluate(() => new Promise((done) => setTimeout(done, 500)));
    expect(pageErrors).toEqual([]);
    expect(records().filter((r) => r.body.stringValue.startsWith("uncaught"))).toEqual([]);
    await page.screenshot({ path: join(SCREENSHOTS, "not-found.png") });
    await page.getByRole("button", { name: "Go to Quillmere" }).click();
    await page.waitForURL("**/login");
  });
});

describe("sign-in", () => {
  it("reaches the home with the demo account, the e-mail sent trimmed", async () => {
    const page = await openPage();
    const sent = page.waitForRequest((r) => r.url().endsWith("/auth/login-with-password"));
    await signIn(page, `  ${DEMO_EMAIL}  `);
    const body = (await sent).postDataJSON();
    expect(body).toEqual({ email: DEMO_EMAIL, password: DEMO_PASSWORD, client_type: "web", app_version: "0.3.62" });
    await homeShown(page);
    expect(path(page)).toBe("/");
    expect(await page.evaluate((key) => localStorage.getItem(key), TOKEN_KEY)).toMatch(/.+/);
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("current-user-storage")!).state.userId)).toBe("usr_demo");
    await page.screenshot({ path: join(SCREENSHOTS, "home.png") });
  });

  it("sends the password untrimmed and shows the refusal", async () => {
    const page = await openPage();
    const alert = nextAlert(page);
    const sent = page.waitForRequest((r) => r.url().endsWith("/auth/login-with-password"));
    await signIn(page, DEMO_EMAIL, ` ${DEMO_PASSWORD} `);
    expect((await sent).postDataJSON().password).toBe(` ${DEMO_PASSWORD} `);
    expect(await alert).toBe("Invalid credentials");
    expect(path(page)).toBe("/login");
    expect(await page.getByLabel("Password").inputValue()).toBe(` ${DEMO_PASSWORD} `);
  });

  it("refuses a password of spaces without asking the service", async () => {
    const page = await openPage();
    const alert = nextAlert(page);
    await signIn(page, DEMO_EMAIL, "   ");
    expect(await alert).toBe("Please enter both email and password");
    const log = (await control("GET", "/__control/requests")) as { requests?: Array<{ path: string }> } | Array<{ path: string }>;
    const requests = Array.isArray(log) ? log : (log.requests ?? []);
    expect(requests.filter((r) => r.path === "/auth/login-with-password")).toEqual([]);
  });

  it("shows the service's error detail of a 4xx answer", async () => {
    await control("POST", "/__control/fail", {
      operation: "loginWithPassword",
      status: 403,
      body: { success: false, errors: [{ code: "suspended", detail: "This account is suspended" }] },
      times: 1,
    });
    const page = await openPage();
    const alert = nextAlert(page);
    await signIn(page);
    expect(await alert).toBe("This account is suspended");
    expect(await page.getByRole("button", { name: "Sign in" }).isEnabled()).toBe(true);
  });

  it("shows its own text for a network failure, not the browser's", async () => {
    const page = await openPage();
    await page.route(`${service.url}/auth/login-with-password`, (route) => route.abort("failed"));
    const alert = nextAlert(page);
    await signIn(page);
    expect(await alert).toBe("An unexpected error occurred. Please try again.");
    expect(path(page)).toBe("/login");
  });

  it("takes a 'verify your email' refusal to the verification page with nothing in history state", async () => {
    await control("POST", "/__control/fail", {
      operation: "loginWithPassword",
      status: 400,
      body: { success: false, errors: [{ detail: "Please verify your email before signing in" }] },
      times: 1,
    });
    const page = await openPage();
    await signIn(page);
    await page.waitForURL("**/signup/verify");
    await page.getByRole("heading", { name: "Check your email" }).waitFor();
    const state = await page.evaluate(() => JSON.stringify(window.history.state));
    expect(state).not.toContain(DEMO_PASSWORD);
    expect(state).not.toContain(DEMO_EMAIL);
  });

  it("takes screenshots of the sign-in page, light and dark", async () => {
    const light = await openPage({ colorScheme: "dark" });
    await light.goto(`${site.url}/login`);
    await signInForm(light);
    // Without the dark-mode flag the page stays light even when the system is dark.
    expect(await light.evaluate(() => document.documentElement.getAttribute("data-mode"))).toBeNull();
    await light.screenshot({ path: join(SCREENSHOTS, "login-light.png") });
    await context.close();

    fixtures.answers.publicHandler = { config: { enable_dark_mode_web: true } };
    const dark = await openPage({ colorScheme: "dark" });
    await dark.goto(`${site.url}/login`);
    await signInForm(dark);
    await dark.waitForSelector("html[data-mode=dark]");
    await dark.screenshot({ path: join(SCREENSHOTS, "login-dark.png") });
  });
});

describe("local sign-out", () => {
  it("empties local storage and the database on entering /login; a reload of / signs in again", async () => {
    const page = await openPage();
    await signIn(page);
    await homeShown(page);
    // A second tab of the origin that does not run the pages reads the database.
    const reader = await context.newPage();
    await reader.goto(`${site.url}/__test/reader.html`);
    await expect
      .poll(() => storedContent(reader), { timeout: 15_000 })
      .toMatchObject({ tables: { phone_numbers: fixtures.phoneNumbers.length }, keys: expect.arrayContaining(["sync_cursor"]) });
    await page.reload();
    // The number the first sync stored, read back from the local database after the reload.
    await page.getByRole("button", { name: /^Main line/ }).waitFor();
    await page.evaluate(() => localStorage.setItem("quillmere-left-over", "1"));

    // Held, so that nothing the signed-out page loads writes to storage before the check.
    await control("POST", "/__control/hold", { operation: "publicHandler" });
    await page.goto(`${site.url}/login`);
    await signInForm(page);
    expect(await page.evaluate(() => Object.keys(localStorage))).toEqual([]);
    await control("POST", "/__control/release");

    // The driver's own schema version may be written back after the reset.
    const withoutDriverKeys = async () => {
      const content = await storedContent(reader);
      return { ...content, keys: content.keys.filter((key) => key !== "_loki_schema_version") };
    };
    await expect.poll(withoutDriverKeys, { timeout: 15_000 }).toEqual({ tables: {}, keys: [] });
    await page.goto(site.url);
    await page.waitForURL("**/login");
  });
});

describe("uncaught errors", () => {
  it.each([
    ["window", "setTimeout(() => { throw new Error('thrown in a test') }, 0)", "uncaught window error: thrown in a test"],
    ["promise", "Promise.reject(new Error('rejected in a test'))", "uncaught promise error: rejected in a test"],
  ])("logs a %s error once and flushes telemetry at once, without the page's query", async (source, code, message) => {
    const page = await openPage();
    const consoleErrors: string[] = [];
    page.on("console", (entry) => {
      if (entry.type() === "error") consoleErrors.push(entry.text());
    });
    await page.goto(`${site.url}/reset-password?token=secret-reset-token`);
    await page.getByRole("heading", { name: "This link has expired" }).waitFor();
    await page.evaluate((script) => {
      // eslint-disable-next-line no-new-func
      new Function(script)();
    }, code);
    await expect.poll(() => records().filter((r) => r.body.stringValue === message).length, { timeout: 10_000 }).toBe(1);
    const record = records().find((r) => r.body.stringValue === message)!;
    const attribute = (key: string) => record.attributes.find((a) => a.key === key)?.value.stringValue;
    expect([attribute("module"), attribute("source"), attribute("page")]).toEqual(["UncaughtError", source, "/reset-password"]);
    expect(JSON.stringify(site.telemetry.map((post) => post.body))).not.toContain("secret-reset-token");
    // The console's copy may reach the test after the telemetry record on a busy machine.
    await expect.poll(() => consoleErrors.filter((text) => text.includes(message)).length, { timeout: 10_000 }).toBe(1);
    const post = site.telemetry.find((p) => p.path === "/v1/logs")!;
    expect([post.headers.authorization, post.headers["dash0-dataset"]]).toEqual(["Bearer test-ingest-token", "prod"]);
  });
});
