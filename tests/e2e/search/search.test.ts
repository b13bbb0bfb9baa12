// The search palette and the home's banners in Chromium against the stand-in:
// mod+k and the sidebar's Search, literal searches, the keys, the "Balance
// added" notice only after this tab's own top-up, the verification and
// get-app banners, with screenshots light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot, type SignedInOptions } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-search");
const IPHONE = "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1";

const stand = useStandInWorld({
  cleanup: (world) => {
    const config = world.fixtures.answers.runtimeConfigHandler.config;
    delete config.enable_get_app_banner_web;
  },
});
const { world } = stand;

async function home(options: SignedInOptions = {}): Promise<Page> {
  const page = await stand.signedIn(options);
  await page.getByText("Your account isn't verified yet.").waitFor();
  return page;
}

const palette = (page: Page) => page.locator("[data-search-palette]");
const options = (page: Page) => palette(page).getByRole("option");

describe("the search palette", () => {
  it("opens with mod+k, finds texts literally, moves with wrap-around and opens the highlighted row", async () => {
    const page = await home();
    await page.keyboard.press("Control+k");
    const input = palette(page).getByRole("textbox", { name: "Search" });
    await expect.poll(() => input.evaluate((el) => el === document.activeElement)).toBe(true);
    await palette(page).getByText("Recent").waitFor();
    await shot(page, SCREENSHOTS, "palette-recent-light");

    for (const query of ["+44", "(555", "a.b"]) {
      await input.fill(query);
      // The text from the UK number is found, emphasised where the query is.
      const found = palette(page).locator('[role=option][data-kind=message] mark').filter({ hasText: query });
      await found.first().waitFor({ timeout: 10_000 });
      expect(await found.first().textContent()).toBe(query);
    }

    await input.fill("ann");
    await palette(page).getByText(/^Results \(\d+\+?\)$/).waitFor();
    await expect.poll(() => options(page).count()).toBeGreaterThanOrEqual(2);
    const count = await options(page).count();
    const selected = () => options(page).evaluateAll((rows) => rows.findIndex((r) => r.getAttribute("aria-selected") === "true"));
    expect(await selected()).toBe(0);
    await page.keyboard.press("ArrowUp");
    expect(await selected()).toBe(count - 1);
    await page.keyboard.press("ArrowDown");
    expect(await selected()).toBe(0);
    await page.keyboard.press("ArrowDown");
    expect(await selected()).toBe(1);
    await shot(page, SCREENSHOTS, "palette-ann-light");

    // Enter opens the first text found and closes the palette.
    await input.fill("annabel");
    await palette(page).getByText("Results (1)").waitFor();
    await page.keyboard.press("Enter");
    await palette(page).waitFor({ state: "detached" });
    await page.getByText(/Ring me on \+44 20 7946 0958/).first().waitFor();
  }, 120_000);

  it("Enter pressed straight after typing opens the row found for what was typed", async () => {
    const page = await home();
    await page.keyboard.press("Control+k");
    const input = palette(page).getByRole("textbox", { name: "Search" });
    await palette(page).getByText("Recent").waitFor();
    // Well inside the query's 150 ms: the rows on screen are still those of nothing typed.
    await input.pressSequentially("Tim");
    await page.keyboard.press("Enter");
    await palette(page).waitFor({ state: "detached" });
    await page.getByRole("region", { name: "Contact", exact: true }).getByText("Tim Brackwell").first().waitFor();
  });

  it("opens from the sidebar's Search, says what it searched when nothing matches, and closes with Escape", async () => {
    const page = await home({ dark: true });
    await page.getByRole("button", { name: "Search" }).first().click();
    const input = palette(page).getByRole("textbox", { name: "Search" });
    await input.waitFor();
    await shot(page, SCREENSHOTS, "palette-recent-dark");
    await input.fill("qqqzzz");
    await palette(page).getByText("No matches for “qqqzzz”").waitFor();
    await palette(page).getByText("Searched names, numbers, transcripts and texts across all your numbers.").waitFor();
    await shot(page, SCREENSHOTS, "palette-no-match-dark");
    await input.fill("ann");
    await palette(page).getByText(/^Results/).waitFor();
    await shot(page, SCREENSHOTS, "palette-ann-dark");
    await page.keyboard.press("Escape");
    await palette(page).waitFor({ state: "detached" });
  });

  it("a Number rule searches one number, and Search all numbers lifts it", async () => {
    const page = await home();
    await page.keyboard.press("Control+k");
    const input = palette(page).getByRole("textbox", { name: "Search" });
    await input.waitFor();
    await palette(page).getByRole("button", { name: /Filter/ }).click();
    await page.getByRole("button", { name: "Add filter rule" }).click();
    const properties = page.getByRole("dialog", { name: "Filter property" });
    const labels = await properties.getByRole("option").allTextContents();
    expect(labels[0]).toBe("Number");
    await properties.getByRole("option", { name: "Number" }).click();
    await page.getByRole("button", { name: "Number value" }).click();
    await page.getByRole("option").filter({ hasText: "Support desk" }).first().click();
    await page.keyboard.press("Escape");
    await shot(page, SCREENSHOTS, "palette-rules-light");
    await page.keyboard.press("Escape");
    await input.fill("annabel");
    await palette(page).getByText("No matches for “annabel”").waitFor();
    await palette(page).getByText("Searched names, numbers, transcripts and texts on Support desk.").waitFor();
    expect(await palette(page).getByRole("button", { name: "All", exact: true }).getAttribute("aria-pressed")).toBe("false");
    await palette(page).getByRole("button", { name: "Clear filters" }).waitFor();
    await shot(page, SCREENSHOTS, "palette-number-rule-light");
    await palette(page).getByRole("button", { name: "Search all numbers" }).click();
    await palette(page).getByText("Results (1)").waitFor();
  }, 120_000);

  it("a call reads the same in the palette and in its thread's bubble", async () => {
    for (const dark of [false, true]) {
      const theme = dark ? "dark" : "light";
      const page = await home({ dark });
      await page.keyboard.press("Control+k");
      const input = palette(page).getByRole("textbox", { name: "Search" });
      await input.waitFor();
      await palette(page).getByRole("button", { name: "Calls", exact: true }).click();
      await input.fill("0100201");
      // An outgoing call that ended at 0 s, placed by the signed-in user, without `missed` on its record.
      const row = palette(page).locator('[role=option][data-key="call:call_thread_noanswer"]');
      await row.waitFor();
      await expect.poll(() => row.locator("[data-status]").getAttribute("data-status")).toBe("no_answer");
      expect(await row.textContent()).toContain("No answer");
      expect(await row.textContent()).not.toContain("Answered");
      await shot(page, SCREENSHOTS, `palette-no-answer-${theme}`);
      await row.click();
      await palette(page).waitFor({ state: "detached" });
      const bubble = page.locator('[data-entry][data-server-id="call_thread_noanswer"]');
      await bubble.locator("[data-call-line]").waitFor();
      expect(await bubble.locator("[data-call-line]").textContent()).toBe("No answer");
      await shot(page, SCREENSHOTS, `bubble-no-answer-${theme}`);
      await stand.closeContexts();
    }
  }, 120_000);

  it("fills a narrow screen", async () => {
    const page = await home({ width: 390, height: 780 });
    await page.keyboard.press("Control+k");
    await palette(page).getByRole("textbox", { name: "Search" }).waitFor();
    const box = await palette(page).boundingBox();
    expect(box).toMatchObject({ x: 0, y: 0, width: 390, height: 780 });
    await palette(page).getByRole("button", { name: "Close" }).waitFor();
    await shot(page, SCREENSHOTS, "palette-narrow-light");
  });
});

describe("Balance added", () => {
  it("ignores a crafted link, dropping its keys, and shows a return from this tab's own top-up", async () => {
    const page = await home({ path: "/?balance_added=1000.00&checkout=cs_crafted" });
    await expect.poll(() => new URL(page.url()).search).toBe("");
    await expect(page.getByText(/has been added to your balance/).count()).resolves.toBe(0);

    // What the top-up leaves in the tab before it sends the window to checkout.
    await page.evaluate(() => sessionStorage.setItem("quillmere-top-up-started", "25.00"));
    await page.goto(new URL("/?balance_added=25.00&checkout=cs_1", page.url()).toString());
    await page.getByText("Your account isn't verified yet.").waitFor();
    const entries: number = await page.evaluate(() => window.history.length);
    await page.getByText("$25.00 has been added to your balance. It covers call minutes and AI receptionist usage.").waitFor();
    await shot(page, SCREENSHOTS, "balance-added-light");
    await page.getByRole("button", { name: "Done" }).click();
    await expect.poll(() => new URL(page.url()).search).toBe("");
    expect(await page.evaluate(() => window.history.length)).toBe(entries);
    expect(await page.evaluate(() => sessionStorage.getItem("quillmere-top-up-started"))).toBeNull();
  });
});

describe("the banners", () => {
  it("the verification banner offers the documents dialog and follows the documents state", async () => {
    for (const dark of [false, true]) {
      const page = await home({ dark });
      await page.getByText("Upload your documents to lift the call limits.").waitFor();
      await shot(page, SCREENSHOTS, `verification-banner-${dark ? "dark" : "light"}`);
      await page.getByRole("button", { name: "Upload documents" }).click();
      const dialog = page.getByRole("dialog", { name: "Verify your business" });
      await dialog.getByText("United Kingdom asks for these before we can verify your account. Only Quillmere and the number regulator see them.").waitFor();
      await shot(page, SCREENSHOTS, `documents-dialog-${dark ? "dark" : "light"}`);
      await dialog.getByRole("button", { name: "Cancel" }).click();
      await dialog.waitFor({ state: "detached" });
      if (dark) {
        await world.control("POST", "/__control/search/verification", { documents: "approved" });
        await page.getByText("Your account isn't verified yet.").waitFor({ state: "detached" });
      }
      await stand.closeContexts();
    }
  }, 150_000);

  it("the get-app banner shows on a phone until dismissed", async () => {
    world.fixtures.answers.runtimeConfigHandler.config.enable_get_app_banner_web = true;
    for (const dark of [false, true]) {
      const page = await home({ dark, width: 390, height: 780, contextOptions: { userAgent: IPHONE, isMobile: true, hasTouch: true } });
      const banner = page.getByRole("region", { name: "Get the app" });
      await banner.getByText("Quillmere for iPhone").waitFor();
      await banner.getByText("Calls ring even with the browser closed").waitFor();
      expect(await banner.getByRole("link", { name: "Get" }).getAttribute("target")).toBe("_blank");
      await shot(page, SCREENSHOTS, `get-app-banner-${dark ? "dark" : "light"}`);
      if (dark) {
        await banner.getByRole("button", { name: "Dismiss" }).click();
        await banner.waitFor({ state: "detached" });
        const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("quillmere-get-app-banner") ?? "null"));
        expect(stored).toMatchObject({ state: { at: expect.any(Number) }, version: 0 });
        await page.reload();
        await page.getByText("Your account isn't verified yet.").waitFor();
        expect(await banner.count()).toBe(0);
      }
      await stand.closeContexts();
    }
  }, 150_000);

  it("a desktop browser never shows the get-app banner", async () => {
    world.fixtures.answers.runtimeConfigHandler.config.enable_get_app_banner_web = true;
    const page = await home({ width: 390, height: 780 });
    await page.waitForTimeout(300);
    expect(await page.getByRole("region", { name: "Get the app" }).count()).toBe(0);
  });
});
