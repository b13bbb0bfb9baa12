// The way into the AI receptionist's editor, shared by its browser tests.
import type { Page } from "playwright-core";
import { openNumberPage, settingRow } from "../support/locators";

/** "mod+," → Numbers → the number → AI receptionist. */
export async function openReceptionist(page: Page, row: string | RegExp) {
  await openNumberPage(page, row);
  await settingRow(page, "AI receptionist").getByRole("button", { name: "Configure" }).click();
  await page.locator("[data-receptionist-editor]").waitFor({ timeout: 20_000 });
}
