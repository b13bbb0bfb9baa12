import { mkdirSync } from "node:fs";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { launchChromium } from "./browser";
import { startDevServer, type DevServer } from "./devServer";

let server: DevServer;
let browser: Browser;

beforeAll(async () => {
  server = await startDevServer();
  browser = await launchChromium();
});

afterAll(async () => {
  await browser?.close();
  await server?.stop();
});

async function openKit(width: number, height: number, query = ""): Promise<Page> {
  const page = await browser.newPage({ viewport: { width, height } });
  // Loopback only: anything else the page asks for is refused.
  await page.route(/^(?!http:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
  await page.goto(`${server.url}/dev/kit${query}`);
  await page.getByRole("heading", { name: "Quillmere UI kit" }).waitFor();
  await page.waitForLoadState("networkidle");
  return page;
}

describe("dialog placement", () => {
  it.each([
    [900, 500],
    [300, 300],
  ])("a %i px dialog in a 1000 px window has its centre at %i px", async (height, centre) => {
    const page = await openKit(1280, 1000);
    await page.getByRole("button", { name: `Open ${height} px dialog` }).click();
    const dialog = page.getByRole("dialog", { name: `A ${height} px dialog` });
    await dialog.waitFor();
    await page.waitForTimeout(300);
    const box = (await dialog.boundingBox())!;
    expect(Math.round(box.height)).toBe(height);
    expect(Math.abs(box.y + box.height / 2 - centre)).toBeLessThanOrEqual(1);
    await page.close();
  });

  it("re-checks the placement when the window shrinks", async () => {
    const page = await openKit(1280, 1000);
    await page.getByRole("button", { name: "Open 300 px dialog" }).click();
    const dialog = page.getByRole("dialog", { name: "A 300 px dialog" });
    await dialog.waitFor();
    await page.setViewportSize({ width: 1280, height: 600 });
    await page.waitForTimeout(300);
    const box = (await dialog.boundingBox())!;
    // 30 % of 600 px leaves 30 px above a 300 px dialog: still on the line.
    expect(Math.abs(box.y + box.height / 2 - 180)).toBeLessThanOrEqual(1);
    await page.setViewportSize({ width: 1280, height: 420 });
    await page.waitForTimeout(300);
    const centred = (await dialog.boundingBox())!;
    expect(Math.abs(centred.y + centred.height / 2 - 210)).toBeLessThanOrEqual(1);
    await page.close();
  });
});

describe("narrow menu", () => {
  it.each([
    [639, true],
    [640, false],
  ])("at %i px the menu is a bottom sheet: %s", async (width, sheet) => {
    const page = await openKit(width, 800);
    await page.getByRole("button", { name: "Open menu" }).click();
    const menu = page.getByRole("menu");
    await menu.waitFor();
    await page.waitForTimeout(300);
    const box = (await menu.boundingBox())!;
    const isSheet = Math.round(box.width) === width && Math.abs(box.y + box.height - 800) <= 1;
    expect(isSheet).toBe(sheet);
    expect(await menu.getAttribute("data-sheet")).toBe(sheet ? "" : null);
    if (sheet) {
      const item = await page.getByRole("menuitem", { name: "Rename" }).boundingBox();
      expect(item!.height).toBeGreaterThanOrEqual(44);
    }
    await page.close();
  });
});

describe("ReorderableList", () => {
  const order = (page: Page) => page.getByTestId("order").textContent();

  it("drags a row by its grip onto another row", async () => {
    const page = await openKit(1280, 900);
    const grips = page.getByRole("button", { name: "Drag to reorder" });
    await grips.first().scrollIntoViewIfNeeded();
    const from = (await grips.nth(0).boundingBox())!;
    const to = (await grips.nth(2).boundingBox())!;
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    // A few pixels first: the drag starts only after 4 px.
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2 + 6, { steps: 3 });
    await page.mouse.move(from.x + from.width / 2 + 80, to.y + to.height / 2 + 4, { steps: 12 });
    await page.mouse.up();
    await page.waitForTimeout(300);
    expect(await order(page)).toBe("Then the support group | Then the front desk | Ring Ada first | Then voicemail");
    await page.close();
  });

  it("a press without movement and a drop in place change nothing", async () => {
    const page = await openKit(1280, 900);
    const before = await order(page);
    const grip = page.getByRole("button", { name: "Drag to reorder" }).nth(1);
    await grip.scrollIntoViewIfNeeded();
    const box = (await grip.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 3);
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 10, { steps: 3 });
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 3 });
    await page.mouse.up();
    await page.waitForTimeout(200);
    expect(await order(page)).toBe(before);
    await page.close();
  });
});

describe("kit page screenshots", () => {
  it.each(["light", "dark"])("renders in %s mode", async (mode) => {
    const page = await openKit(1280, 900, mode === "dark" ? "?mode=dark" : "");
    expect(await page.evaluate(() => document.documentElement.dataset.mode ?? "light")).toBe(mode);
    const dir = "test-results/ui-kit";
    mkdirSync(dir, { recursive: true });
    await page.screenshot({ path: `${dir}/kit-${mode}.png`, fullPage: true });
    await page.close();
  });
});

describe("settings page kit", () => {
  it("puts a described row's control beside the text from 480 px of its container, under it below", async () => {
    const page = await openKit(1280, 1000);
    const layoutOf = (which: string) => page.locator(`[data-kit-row="${which}"] [data-layout]`).getAttribute("data-layout");
    expect(await layoutOf("wide")).toBe("beside");
    expect(await layoutOf("narrow")).toBe("stacked");
    // The row follows its container, not the window.
    await page.locator('[data-kit-row="wide"]').evaluate((el) => ((el as HTMLElement).style.width = "470px"));
    await expect.poll(() => layoutOf("wide")).toBe("stacked");
    await page.close();
  });

  it("shows the list page's loading, empty and filtered states", async () => {
    const page = await openKit(1280, 1000);
    expect(await page.locator('[data-kit-list="loading"]').getByText("Loading numbers…").count()).toBe(1);
    expect(await page.locator('[data-kit-list="empty"]').getByText("No numbers yet").count()).toBe(1);
    const rows = page.locator('[data-kit-list="rows"]');
    await rows.getByLabel("Search").fill("zz");
    await rows.getByText("No matching numbers").waitFor();
    await page.close();
  });
});
