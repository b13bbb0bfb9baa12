// The home frame and the settings dialog in Chromium against the built
// pages and the stand-in service, signed in as the demo account.
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { join, resolve } from "node:path";
import type { Browser, BrowserContext, BrowserContextOptions, Locator, Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { loadFixtures } from "../../fake-service/fixtures.mjs";
import { initialChanges } from "../../fake-service/history-sync.mjs";
import { startFakeService, type FakeService } from "../../fake-service/server.mjs";
import { buildPages, freePort, serveSite, type StaticSite } from "../boot/harness";
import { launchChromium } from "../ui-kit/browser";
import { serveSharedPages } from "../support/sharedPages";

const TOKEN_KEY = "quillmere-auth-token";
const SCREENSHOTS = resolve("out/e2e-home");
const fixtures = loadFixtures();

let buildDir: string;
let site: StaticSite;
let service: FakeService;
let browser: Browser;
let context: BrowserContext | null = null;

beforeAll(async () => {
  const [sitePort, servicePort] = [await freePort(), await freePort()];
  const shared = await serveSharedPages(sitePort, `http://127.0.0.1:${servicePort}`);
  if (shared) site = shared;
  else {
    mkdirSync(resolve("out"), { recursive: true });
    buildDir = mkdtempSync(join(resolve("out"), "home-build-"));
    await buildPages(buildDir, { VITE_API_BASE_URL: `http://127.0.0.1:${servicePort}`, VITE_TELEMETRY_ENDPOINT: `http://127.0.0.1:${sitePort}` });
    site = await serveSite(join(buildDir, "client"), sitePort);
  }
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
  context = null;
  await control("POST", "/__control/reset");
});

async function control(method: string, path: string, body?: unknown) {
  const response = await fetch(service.url + path, { method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body) });
  if (!response.ok) throw new Error(`${method} ${path}: ${response.status}`);
  return response.json();
}

/** The signed-in configuration answers these flags (with the fixtures' own). */
function scriptFlags(flags: Record<string, boolean>) {
  return control("POST", "/__control/fail", {
    operation: "runtimeConfigHandler",
    status: 200,
    body: { success: true, data: { config: { enable_desktop_ring_toast: true, ...flags }, version: 1 } },
  });
}

interface OpenOptions extends BrowserContextOptions {
  /** Local storage entries written before the page's scripts first run. */
  storage?: Record<string, string>;
}

/** The home, signed in with a token the stand-in issued. */
async function openHome({ storage = {}, ...options }: OpenOptions = {}): Promise<Page> {
  const answer = await fetch(`${service.url}/auth/login-with-password`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ email: fixtures.account.email, password: fixtures.account.password }),
  }).then((r) => r.json());
  context = await browser.newContext({ viewport: { width: 1280, height: 832 }, ...options });
  await context.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
  const entries = { [TOKEN_KEY]: answer.data.token as string, "current-user-storage": JSON.stringify({ state: { userId: "usr_demo" }, version: 0 }), ...storage };
  await context.addInitScript((values) => {
    if (sessionStorage.getItem("seeded") !== null) return;
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
    sessionStorage.setItem("seeded", "1");
  }, entries);
  const page = await context.newPage();
  await page.goto(site.url);
  await page.locator("[data-home]").waitFor();
  return page;
}

const inboxRow = (page: Page | Locator, name: string) => page.getByRole("button", { name: new RegExp(`^${name}`) });
const sidebarWidth = (page: Page) => page.locator("[data-sidebar]").evaluate((el) => Math.round(el.getBoundingClientRect().width));
const panelWidth = (page: Page) => page.locator('aside[aria-label="Side panel"]').evaluate((el) => Math.round(el.getBoundingClientRect().width));

async function openNewContactPanel(page: Page) {
  await page.getByRole("button", { name: "Create" }).click();
  await page.getByRole("menuitem", { name: "New contact" }).click();
  await page.getByRole("heading", { name: "New contact" }).first().waitFor();
}

async function closePanel(page: Page) {
  await page.getByRole("button", { name: "Close New contact" }).click();
}

const shot = (page: Page, name: string) => page.screenshot({ path: join(SCREENSHOTS, `${name}.png`) });

describe("the frame's breakpoints", () => {
  it.each([
    [639, "drawer"],
    [640, "sidebar"],
  ] as const)("at %i px the sidebar is a %s", async (width, kind) => {
    const page = await openHome({ viewport: { width, height: 800 } });
    if (kind === "drawer") {
      await page.getByRole("button", { name: "Open sidebar" }).click();
      const drawer = page.getByRole("dialog", { name: "Sidebar" });
      await drawer.waitFor();
      await inboxRow(drawer, "Main line").waitFor();
      // Choosing an inbox is navigation: the drawer closes itself.
      await inboxRow(drawer, "Team chat").click();
      await drawer.waitFor({ state: "detached" });
      await page.getByRole("heading", { name: "Team chat" }).first().waitFor();
    } else {
      expect(await page.locator("[data-sidebar]").count()).toBe(1);
      await inboxRow(page, "Main line").waitFor();
      expect(await page.getByRole("button", { name: "Open sidebar" }).count()).toBe(0);
    }
  });

  it("at 1280 × 832 (the shell's window) the panel is a drawer and the sidebar stays", async () => {
    const page = await openHome();
    await openNewContactPanel(page);
    const panel = page.getByRole("dialog", { name: "Side panel" });
    await expect.poll(() => panel.evaluate((el) => Math.round(el.getBoundingClientRect().width))).toBe(520);
    expect(await sidebarWidth(page)).toBe(384);
    await shot(page, "home-1280-panel-drawer");
  });

  it("at 1500 px the panel docks and the sidebar yields, then returns", async () => {
    const page = await openHome({ viewport: { width: 1500, height: 900 } });
    await openNewContactPanel(page);
    await expect.poll(() => panelWidth(page)).toBe(520);
    await expect.poll(() => sidebarWidth(page)).toBe(56);
    await closePanel(page);
    await expect.poll(() => sidebarWidth(page)).toBe(384);
    await expect.poll(() => panelWidth(page)).toBe(0);
  });

  it("at 1500 px a sidebar the user opens while the panel wants room stays open", async () => {
    const page = await openHome({ viewport: { width: 1500, height: 900 } });
    await openNewContactPanel(page);
    await expect.poll(() => sidebarWidth(page)).toBe(56);
    await page.getByRole("button", { name: "Open sidebar" }).click();
    await expect.poll(() => sidebarWidth(page)).toBe(384);
    await closePanel(page);
    await expect.poll(() => panelWidth(page)).toBe(0);
    await openNewContactPanel(page);
    await expect.poll(() => panelWidth(page)).toBe(520);
    expect(await sidebarWidth(page)).toBe(384);
  });

  it("at 1800 px the panel docks beside the full sidebar", async () => {
    const page = await openHome({ viewport: { width: 1800, height: 900 } });
    await openNewContactPanel(page);
    await expect.poll(() => panelWidth(page)).toBe(520);
    await page.waitForTimeout(400);
    expect(await sidebarWidth(page)).toBe(384);
  });

  it("mod+\\ collapses and opens the sidebar, and a collapse outlives a reload", async () => {
    const page = await openHome();
    await inboxRow(page, "Main line").waitFor();
    await page.keyboard.press("Control+Backslash");
    await expect.poll(() => sidebarWidth(page)).toBe(56);
    await page.reload();
    await page.getByRole("button", { name: "Open sidebar" }).waitFor();
    expect(await sidebarWidth(page)).toBe(56);
    await page.keyboard.press("Control+Backslash");
    await expect.poll(() => sidebarWidth(page)).toBe(384);
  });
});

describe("the settings dialog", () => {
  it("mod+, reopens the place it was closed on", async () => {
    const page = await openHome();
    await page.keyboard.press("Control+Comma");
    const dialog = page.getByRole("dialog", { name: "Settings" });
    await dialog.getByRole("button", { name: "Sessions" }).click();
    await dialog.getByRole("heading", { name: "Sessions" }).waitFor();
    await dialog.getByRole("button", { name: "Close" }).first().click();
    await dialog.waitFor({ state: "detached" });
    await page.keyboard.press("Control+Comma");
    await dialog.getByRole("heading", { name: "Sessions" }).waitFor();
    expect(await dialog.getByRole("button", { name: "Sessions" }).getAttribute("aria-current")).toBe("page");
  });

  it("on a narrow screen starts on the tab list; Back returns to it", async () => {
    const page = await openHome({ viewport: { width: 390, height: 844 } });
    await page.keyboard.press("Control+Comma");
    const dialog = page.getByRole("dialog", { name: "Settings" });
    await dialog.getByRole("heading", { name: "Settings", level: 1 }).waitFor();
    await dialog.getByRole("button", { name: "Preferences" }).click();
    await dialog.getByRole("heading", { name: "Preferences", level: 1 }).waitFor();
    await dialog.getByRole("button", { name: "Back" }).click();
    await dialog.getByRole("heading", { name: "Settings", level: 1 }).waitFor();
    expect(await dialog.getByRole("button", { name: "Back" }).count()).toBe(0);
  });

  it("a member sees neither Roles nor Member groups, and members load although the team list is refused", async () => {
    await scriptFlags({ enable_roles: true });
    const member = { ...fixtures.profile, is_admin: false, is_owner: false, permissions: [] };
    await control("POST", "/__control/fail", { operation: "usersHandler", status: 200, body: { success: true, data: member } });
    await control("POST", "/__control/fail", { operation: "listTeamUsers", status: 403 });
    const changes = initialChanges({ ...fixtures, profile: member });
    await control("POST", "/__control/ws/sync", { runs: [[{ cursor: "c-member", done: true, has_more: false, changes }]] });
    const page = await openHome();
    await page.getByRole("button", { name: "Sam Teammate" }).waitFor();
    await page.keyboard.press("Control+Comma");
    const dialog = page.getByRole("dialog", { name: "Settings" });
    await dialog.getByRole("button", { name: "Account" }).waitFor();
    const tabs = await dialog.getByRole("navigation", { name: "Settings" }).getByRole("button").allTextContents();
    expect(tabs).toEqual(["Account", "Preferences", "Team", "Sessions", "Snippets"]);
  });
});

describe("the sidebar", () => {
  it("keeps Modify view's choice after a reload", async () => {
    const page = await openHome();
    await inboxRow(page, "Support desk").waitFor();
    await page.getByRole("button", { name: "Inboxes menu" }).click();
    await page.getByRole("menuitem", { name: "Modify view" }).click();
    const dialog = page.getByRole("dialog", { name: "Modify view" });
    const rows = dialog.locator("li");
    // The stand-in's eight voice lines, its two WhatsApp senders and the team chat.
    await expect.poll(() => rows.count()).toBe(11);
    await rows.filter({ hasText: "Support desk" }).getByRole("button", { name: "Remove number" }).click();
    await dialog.getByRole("button", { name: "Save" }).click();
    await dialog.waitFor({ state: "detached" });
    expect(await inboxRow(page, "Support desk").count()).toBe(0);
    await page.reload();
    await inboxRow(page, "Main line").waitFor();
    expect(await inboxRow(page, "Support desk").count()).toBe(0);
    const saved = await page.evaluate(() => JSON.parse(localStorage.getItem("quillmere-shown-inboxes")!).state.saved);
    expect(saved).toEqual(["pn_demo", "pn_held", "pn_bare", "pn_old_menu", "pn_us_sales", "pn_sydney", "pn_melbourne", "wa_demo", "wa_tpl_support", "__team_chat__"]);
  });

  it("loads over corrupt stored keys", async () => {
    const page = await openHome({
      storage: {
        "quillmere-sidebar-sections": JSON.stringify({ state: { order: "team" }, version: 0 }),
        "quillmere-sidebar-row-counts": JSON.stringify({ state: { counts: { inboxes: 1e9, team: "x" } }, version: 0 }),
        "quillmere-shown-inboxes": "{not json",
        "quillmere-sidebar-section-order": "[also not json",
      },
    });
    await inboxRow(page, "Main line").waitFor();
    const sections = await page.locator("[data-section]").evaluateAll((els) => els.map((el) => el.getAttribute("data-section")));
    // "Views" shows while assignment is on; "Call queues" while queues are on and the team has some.
    expect(sections).toEqual(["numbers", "views", "team", "call_queues"]);
  });

  it("Logout signs out on the sign-in page", async () => {
    const page = await openHome();
    await page.getByRole("button", { name: "Logout" }).click();
    await page.waitForURL("**/login");
    await page.getByRole("button", { name: "Sign in" }).waitFor();
    await expect.poll(() => page.evaluate((key) => localStorage.getItem(key), TOKEN_KEY)).toBeNull();
  });
});

describe("screenshots", () => {
  it.each(["light", "dark"] as const)("of the home and the settings dialog, %s", async (mode) => {
    await scriptFlags({ enable_dark_mode_web: true, enable_whatsapp_web: true, enable_team_invites: true });
    const options = { colorScheme: mode } as const;
    let page = await openHome(options);
    await inboxRow(page, "Main line").waitFor();
    await shot(page, `home-1280-${mode}`);
    await page.keyboard.press("Control+Comma");
    await page.getByRole("dialog", { name: "Settings" }).waitFor();
    await page.waitForTimeout(400);
    await shot(page, `settings-wide-${mode}`);
    await context!.close();

    page = await openHome({ ...options, viewport: { width: 1500, height: 900 } });
    await openNewContactPanel(page);
    await expect.poll(() => panelWidth(page)).toBe(520);
    await shot(page, `home-1500-panel-${mode}`);
    await context!.close();

    page = await openHome({ ...options, viewport: { width: 390, height: 844 } });
    // Once the first sync has listed the line's conversations the home is live.
    await page.locator("[data-conversation-row]").first().waitFor();
    await page.getByRole("button", { name: "Open sidebar" }).click();
    await inboxRow(page.getByRole("dialog", { name: "Sidebar" }), "Main line").waitFor();
    await page.waitForTimeout(300);
    await shot(page, `home-390-drawer-${mode}`);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Control+Comma");
    await page.getByRole("dialog", { name: "Settings" }).getByRole("button", { name: "Team" }).click();
    await page.waitForTimeout(400);
    await shot(page, `settings-narrow-${mode}`);
  });
});
