// Locators and moves many screens' browser tests share.
import type { Locator, Page } from "playwright-core";

/** The toast on show (a status, or an alert for a failure). */
export const toast = (page: Page): Locator => page.getByRole("status").or(page.getByRole("alert")).filter({ hasText: /./ }).first();

/** A toast, or any text, that reads exactly `text`. */
export const toastText = (page: Page, text: string): Locator => page.getByText(text, { exact: true }).first();

/** A settings page's row by its title. */
export const settingRow = (page: Page, title: string): Locator => page.locator("[data-layout]").filter({ has: page.getByText(title, { exact: true }) }).first();

/** "mod+," → the settings tab named `tab`. */
export async function openSettingsTab(page: Page, tab: string) {
  await page.keyboard.press("Control+Comma");
  await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: tab, exact: true }).click();
}

/** From the home: "mod+," → Numbers → the number's row, its page open. */
export async function openNumberPage(page: Page, row: string | RegExp) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, "Numbers");
  await page.getByRole("row", { name: row }).click();
  await page.locator("[data-number-page]").waitFor();
}
