// Every screen and its main dialogs checked by axe-core's WCAG 2.1 A and AA
// rules in Chromium, in the light and the dark theme: no critical or serious
// finding may show. One browser and one page per theme walk the table below;
// what axe found is also written to out/e2e-a11y/findings-<theme>.json, beside
// a screenshot of every screen.
import { createRequire } from "node:module";
import { mkdirSync, writeFileSync } from "node:fs";
import { resolve } from "node:path";
import type { BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { shot, startStandInWorld, type StandInWorld } from "../support/standIn";

const OUT = resolve("out/e2e-a11y");
const AXE = createRequire(import.meta.url).resolve("axe-core/axe.min.js");
const TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];

interface Finding {
  id: string;
  impact: string;
  help: string;
  nodes: Array<{ target: string; html: string; summary: string }>;
}

let world: StandInWorld;
beforeAll(async () => {
  world = await startStandInWorld();
  mkdirSync(OUT, { recursive: true });
}, 300_000);
afterAll(async () => {
  await world?.close();
});

/** axe's critical and serious findings on what the page shows now, or inside `within`. */
async function audit(page: Page, within?: string): Promise<Finding[]> {
  if (!(await page.evaluate(() => "axe" in window))) await page.addScriptTag({ path: AXE });
  // Transitions end first: a half-faded dialog reads as low contrast.
  await page.waitForTimeout(400);
  const results = await page.evaluate(
    async ([tags, scope]) => {
      const axe = (window as unknown as { axe: any }).axe;
      const found = await axe.run(scope ? { include: [scope] } : document, { runOnly: { type: "tag", values: tags }, resultTypes: ["violations"] });
      return found.violations as Array<{ id: string; impact: string; help: string; nodes: Array<{ target: string[]; html: string; failureSummary: string }> }>;
    },
    [TAGS, within ?? ""] as const,
  );
  return results
    .filter((v) => v.impact === "critical" || v.impact === "serious")
    .map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => ({ target: n.target.join(" "), html: n.html.slice(0, 200), summary: n.failureSummary.split("\n").slice(0, 3).join(" ") })) }));
}

type Open = (page: Page) => Promise<unknown>;
interface Screen {
  name: string;
  /** Signed out (the sign-in pages) instead of signed in as the demo user. */
  signedOut?: boolean;
  /** Where the screen starts, loaded afresh; without one the screen opens from what the last one left. */
  path?: string;
  /** What brings the screen or dialog up. */
  open?: Open;
  /** A selector the check keeps to (a dialog over a screen checked on its own). */
  within?: string;
  /** What the screen leaves behind, put back after the check (a dialog closed, a ring ended). */
  after?: Open;
}

const home: Open = (page) => page.locator("[data-home]").waitFor();
const sidebar = (name: string, ready: string): Screen => ({
  name,
  path: "/",
  open: async (page) => {
    await home(page);
    await page.getByRole("button", { name, exact: true }).first().click();
    await page.locator(ready).first().waitFor();
  },
});
const settingsNav = (page: Page) => page.getByRole("navigation", { name: "Settings" });
/** The settings tab, from the settings already open or from a fresh home. */
const settingsTab = (tab: string): Open => async (page) => {
  if (!(await settingsNav(page).isVisible())) {
    await page.goto(`${world.site.url}/`);
    await home(page);
    await page.keyboard.press("Control+Comma");
  }
  const button = settingsNav(page).getByRole("button", { name: tab, exact: true });
  await button.click();
  await expect.poll(() => button.getAttribute("aria-current")).toBe("page");
  // The tab's first heading shows once its data has been read.
  await page.getByRole("dialog", { name: "Settings" }).locator("h2, [data-coming-soon], [data-not-built]").first().waitFor();
};
const dialogFrom = (tab: string, button: string | RegExp, dialog: string): Screen => ({
  name: `${tab}: ${dialog} dialog`,
  open: async (page) => {
    await settingsTab(tab)(page);
    await page.getByRole("button", { name: button }).first().click();
    await page.getByRole("dialog", { name: dialog }).last().waitFor();
  },
  after: async (page) => {
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: dialog }).waitFor({ state: "detached" });
  },
});

/** The settings tabs the demo user (an owner with every flag the stand-in turns on) sees, in order. */
const TABS = ["Account", "Preferences", "Team", "Roles", "Sessions", "Compliance", "Texting in the US", "Sender IDs", "SIP trunks", "Numbers", "WhatsApp", "Call queues", "Member groups", "Desk phones", "Sounds", "Snippets", "Billing & plans", "API", "Webhooks"];

const SCREENS: Screen[] = [
  { name: "sign in", signedOut: true, path: "/login", open: (page) => page.getByRole("button", { name: /sign in/i }).first().waitFor() },
  { name: "sign up", signedOut: true, path: "/signup", open: (page) => page.locator("form").first().waitFor() },
  { name: "forgot password", signedOut: true, path: "/forgot-password", open: (page) => page.locator("form").first().waitFor() },
  { name: "reset password", signedOut: true, path: "/reset-password?token=t0k", open: (page) => page.locator("main, form").first().waitFor() },
  { name: "home", path: "/", open: home },
  { name: "inbox thread", path: "/?thread=conv_ada", open: (page) => page.locator("[data-thread-list][data-placed]").waitFor() },
  sidebar("Contacts", "[data-contacts], main"),
  sidebar("Analytics", "main"),
  sidebar("Ask", "[data-ask-landing]"),
  {
    name: "dialer",
    path: "/",
    open: async (page) => {
      await home(page);
      await page.keyboard.press("Control+d");
      await page.locator("[data-call-window=open] [data-measured]").waitFor();
    },
  },
  ...TABS.map((tab) => ({ name: `settings: ${tab}`, open: settingsTab(tab) })),
  dialogFrom("Team", "Invite", "Invite teammates"),
  dialogFrom("Roles", "New role", "New role"),
  dialogFrom("Member groups", "Add group", "New member group"),
  dialogFrom("Snippets", "New snippet", "New snippet"),
  dialogFrom("Compliance", "+ Add an address", "Add an address"),
  dialogFrom("Numbers", "Buy number", "Buy a number"),
  // Last: the ring it pushes may still be live at the stand-in for a moment after.
  {
    name: "incoming call screen",
    open: async (page) => {
      // The ring goes to the page's socket: wait for the fresh page's own to sign in first.
      type Connection = { number: number; authenticated: boolean };
      const connections = async () => (await world.control("GET", "/__control/ws/connections")).connections as Connection[];
      const known = new Set((await connections()).map((c) => c.number));
      await page.goto(`${world.site.url}/`);
      await home(page);
      await expect.poll(async () => (await connections()).some((c) => c.authenticated && !known.has(c.number)), { timeout: 45_000 }).toBe(true);
      await world.control("POST", "/__control/callwin/ring", { kind: "aiTransfer", external_url: world.service.callNodeUrl });
      await page.getByText("Handed over by your AI receptionist").waitFor();
    },
    after: () => world.control("POST", "/__control/reset"),
  },
];

describe.each([
  { theme: "light", dark: false },
  { theme: "dark", dark: true },
])("axe in the $theme theme", ({ theme, dark }) => {
  const found = new Map<string, Finding[]>();
  let signedIn: { context: BrowserContext; page: Page };
  let signedOut: { context: BrowserContext; page: Page };

  beforeAll(async () => {
    signedIn = await world.signedIn({ dark, width: 1440, height: 900 });
    const context = await world.browser.newContext({ viewport: { width: 1440, height: 900 }, colorScheme: dark ? "dark" : "light", locale: "en-US" });
    await context.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
    signedOut = { context, page: await context.newPage() };
  }, 120_000);
  afterAll(async () => {
    writeFileSync(resolve(OUT, `findings-${theme}.json`), JSON.stringify(Object.fromEntries(found), null, 2));
    await signedIn?.context.close();
    await signedOut?.context.close();
  });

  it.each(SCREENS)("$name", async (screen) => {
    const page = screen.signedOut ? signedOut.page : signedIn.page;
    if (screen.path) await page.goto(`${world.site.url}${screen.path}`);
    await screen.open?.(page);
    if (dark && !screen.signedOut) await page.waitForSelector("html[data-mode=dark]");
    const findings = await audit(page, screen.within);
    found.set(screen.name, findings);
    // Every screen as the check saw it, to look at beside the findings.
    await shot(page, OUT, `${theme}-${screen.name.replace(/[^a-z0-9]+/gi, "-")}`);
    await screen.after?.(page);
    expect(findings.map((f) => `${f.impact} ${f.id}: ${f.help} (${f.nodes.length}× e.g. ${f.nodes[0]?.target})`)).toEqual([]);
  });
});
