// The "/" menu of a receptionist skill's instructions in Chromium: with both
// of its groups ("Actions" and "Custom Tools") it is tall enough for every
// row and both labels, so the last choice shows without a scroll.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-receptionist-menu");
const poll = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 20_000 });
const { signedIn } = useStandInWorld();

const panel = (page: Page) => page.locator("[data-editor-panel]");
const instructions = (page: Page) => panel(page).getByRole("textbox", { name: "Instructions" });
const menu = (page: Page) => page.getByRole("listbox", { name: "Actions" });

/** Signed in, on Main line's receptionist, with the skill "Speak to sales" open. */
async function skillEditor(height: number): Promise<Page> {
  const page = await signedIn({ width: 1440, height });
  await page.locator("[data-home]").waitFor({ timeout: 60_000 });
  await page.keyboard.press("Control+Comma");
  await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).click();
  await page.getByRole("row", { name: /Main line/ }).click();
  await page.locator("[data-number-page]").waitFor();
  await page.locator("[data-layout]").filter({ has: page.getByText("AI receptionist", { exact: true }) }).first().getByRole("button", { name: "Configure" }).click();
  await page.locator("[data-receptionist-editor]").waitFor({ timeout: 20_000 });
  await page.getByRole("region", { name: "Skills", exact: true }).getByRole("button", { name: "Speak to sales", exact: true }).click();
  await instructions(page).waitFor();
  return page;
}

/** How the menu's box holds its content: whether it scrolls, and the last row's bottom against the box's. */
const fit = (page: Page) =>
  menu(page).evaluate((box) => {
    const rows = box.querySelectorAll('[role="option"]');
    const last = rows[rows.length - 1]!.getBoundingClientRect();
    const inner = box.getBoundingClientRect();
    return { scrolls: box.scrollHeight > box.clientHeight, lastRowInside: last.bottom <= inner.bottom, labels: box.querySelectorAll("p").length };
  });

describe("the / menu's height", () => {
  it.each([
    ["room below", 900, "below"],
    ["opened above the caret", 560, "above"],
  ])("holds both groups' rows and labels without a scroll (%s)", async (_name, height, placement) => {
    const page = await skillEditor(height);
    await instructions(page).click();
    await page.keyboard.press("Control+End");
    await page.keyboard.type(" /");
    await menu(page).waitFor();
    await poll(() => menu(page).getByRole("option").count()).toBe(4);
    expect(await fit(page)).toEqual({ scrolls: false, lastRowInside: true, labels: 2 });
    expect(await menu(page).getAttribute("data-slash-menu")).toBe(placement);
    await shot(page, SHOTS, `both-groups-${height}`);

    // Fewer rows, still both groups.
    await page.keyboard.type("Book");
    await poll(() => menu(page).getByRole("option").allInnerTexts()).toEqual([expect.stringContaining("Book an appointment"), expect.stringContaining("Book a viewing")]);
    expect(await fit(page)).toEqual({ scrolls: false, lastRowInside: true, labels: 2 });
  });
});
