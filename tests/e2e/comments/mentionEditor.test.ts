// The comment box with "@" mentions on the UI kit page in Chromium: the
// teammate picker, keys, chips, Backspace and the text form sent; screenshots
// of the picker light and dark.
import { resolve } from "node:path";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchChromium } from "../ui-kit/browser";
import { startDevServer, type DevServer } from "../ui-kit/devServer";
import { shot } from "../support/standIn";

const SCREENSHOTS = resolve("out/e2e-comments");
let server: DevServer;
let browser: Browser;

beforeAll(async () => {
  server = await startDevServer();
  browser = await launchChromium();
  // The development server prepares the page on its first visit.
  await (await openKit()).close();
}, 240_000);
afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

async function openKit(mode: "light" | "dark" = "light"): Promise<Page> {
  const page = await browser.newPage({ viewport: { width: 1100, height: 800 } });
  await page.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
  // The first visit waits for the development server to prepare the page.
  await page.goto(`${server.url}/dev/kit?mode=${mode}`, { timeout: 120_000 });
  await page.getByRole("heading", { name: "Quillmere UI kit" }).waitFor({ timeout: 60_000 });
  await page.waitForLoadState("networkidle");
  return page;
}

describe("comment box with mentions", () => {
  it("picks a teammate with the keys, sends the token, and removes a chip with one Backspace", async () => {
    const page = await openKit();
    const box = page.getByRole("textbox", { name: "Comment with mentions" });
    await box.scrollIntoViewIfNeeded();
    await box.click();
    await page.keyboard.type("Ask @a");
    const picker = page.getByRole("listbox", { name: "Teammates" });
    await picker.waitFor();
    // Names containing "a" in any case; each option is a 22 px face and the name.
    expect((await picker.getByRole("option").allTextContents()).map((t) => t.slice(1))).toEqual(["Ada Lovell", "Alan Tolland", "Grace Holloway"]);
    await page.keyboard.press("ArrowUp");
    expect(await picker.getByRole("option", { selected: true }).textContent()).toContain("Grace Holloway");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await expect.poll(() => picker.count()).toBe(0);
    expect(await box.locator("[data-mention-id]").textContent()).toBe("@Ada Lovell");

    // Backspace right after the chip (and its space) takes the chip and its "@" away.
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Backspace");
    expect(await box.locator("[data-mention-id]").count()).toBe(0);
    await page.keyboard.type("@gra");
    await page.keyboard.press("Tab");
    await page.keyboard.type("today");
    await page.keyboard.press("Shift+Enter");
    await page.keyboard.type("thanks");
    await page.keyboard.press("Enter");
    await expect.poll(() => page.getByTestId("sent-comment").textContent()).toBe("Ask @[user:1e2d3c4b-5a69-4788-9abc-def012345678] today\nthanks");
    await page.close();
  });

  it("says when nobody matches, and closes the picker on leaving the box", async () => {
    const page = await openKit();
    const box = page.getByRole("textbox", { name: "Comment with mentions" });
    await box.scrollIntoViewIfNeeded();
    await box.click();
    await page.keyboard.type("@zed");
    await page.getByText("No teammates found").waitFor();
    await page.getByRole("heading", { name: "Quillmere UI kit" }).click();
    await expect.poll(() => page.getByRole("listbox", { name: "Teammates" }).count()).toBe(0);
    await page.close();
  });

  it.each(["light", "dark"] as const)("shows the picker (%s)", async (mode) => {
    const page = await openKit(mode);
    const box = page.getByRole("textbox", { name: "Comment with mentions" });
    await box.scrollIntoViewIfNeeded();
    await box.click();
    await page.keyboard.type("Can you call back @");
    await page.getByRole("listbox", { name: "Teammates" }).waitFor();
    await shot(page, SCREENSHOTS, `mention-picker-${mode}`);
    await page.close();
  });
});
