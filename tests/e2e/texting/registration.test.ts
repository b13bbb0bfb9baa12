// The US texting registration tab in Chromium against the stand-in: a read
// that fails offers Try again and never the default form, a save that fails
// sends no submission, and the closed states the carriers move it to.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-registration");
const poll = pollWithin(15_000);
const stand = useStandInWorld({ signedIn: { width: 1440, height: 900 } });
const { world, closeContexts } = stand;

async function openTexting(options: { dark?: boolean } = {}): Promise<Page> {
  const page = await stand.signedIn(options);
  await page.locator("[data-home]").waitFor({ timeout: 30_000 });
  await openSettingsTab(page, "Texting in the US");
  return page;
}

const tab = (page: Page) => page.locator("[data-texting-tab]");

describe("texting in the US", () => {
  it("a failed read offers Try again, not the form", async () => {
    await world.control("POST", "/__control/fail", { operation: "getSmsRegistration", status: 500, times: 2 });
    const page = await openTexting();
    const failed = tab(page).getByRole("alert").filter({ hasText: "Could not load the registration." });
    await failed.waitFor({ timeout: 30_000 });
    expect(await tab(page).getByRole("button", { name: "Save draft" }).count()).toBe(0);
    await shot(page, SHOTS, "read-failed");
    await failed.getByRole("button", { name: "Try again" }).click();
    await tab(page).getByRole("button", { name: "Save draft" }).waitFor();
  }, 90_000);

  it("a failed save sends no submission; a good one files it and closes the fields", async () => {
    const page = await openTexting();
    const t = tab(page);
    await t.getByText("Still needed: what you will send, how people opted in", { exact: false }).waitFor();
    await shot(page, SHOTS, "draft");
    await t.getByRole("button", { name: "Customer care" }).click();
    await t.getByRole("textbox", { name: "How people opted in" }).fill("They ticked a box at checkout.");
    await t.getByRole("switch", { name: /We will not send loans/ }).click();
    for (const [label, value] of [
      ["Legal name", "Quill & Co Inc"],
      ["Tax ID type (EIN)", "EIN"],
      ["Tax ID", "12-3456789"],
      ["Contact first name", "Ada"],
      ["Contact last name", "Lovell"],
      ["Contact phone", "+14155550100"],
      ["Business type", "Private company"],
      ["Industry", "Retail"],
      ["Website", "https://quill.test"],
      ["Where we contact you", "ada@quill.test"],
    ]) {
      await t.getByRole("textbox", { name: label, exact: true }).fill(value!);
    }
    await t.getByText("Still needed: an address.").waitFor();
    await t.getByRole("button", { name: "Add an address" }).click();
    const dialog = page.getByRole("dialog", { name: "Add an address" });
    await dialog.getByRole("combobox", { name: "Country" }).fill("United States");
    await page.getByRole("option", { name: "United States", exact: true }).click();
    await dialog.getByRole("textbox", { name: "Street and number" }).fill("1 Market St");
    await dialog.getByRole("textbox", { name: "City" }).fill("San Francisco");
    await dialog.getByRole("textbox", { name: "State" }).fill("CA");
    await dialog.getByRole("textbox", { name: "ZIP code" }).fill("94105");
    await dialog.getByRole("button", { name: "Add address" }).click();
    await dialog.waitFor({ state: "detached" });
    await t.getByText("Carriers take one to three weeks.").waitFor();
    expect(await t.getByRole("button", { name: "Registered address" }).innerText()).toContain("1 Market St, San Francisco, CA, 94105 · United States");

    await world.control("POST", "/__control/fail", { operation: "putSmsRegistration", status: 500, times: 1 });
    await t.getByRole("button", { name: "Submit to the carriers" }).click();
    await toast(page).waitFor();
    await poll(() => t.getByRole("button", { name: "Submit to the carriers" }).isEnabled()).toBe(true);
    expect(await world.requests("submitSmsRegistration")).toEqual([]);
    await t.getByRole("button", { name: "Submit to the carriers" }).click();
    await t.getByText("The carriers hold this now, so its fields are no longer yours to change.").waitFor();
    expect(await t.getByRole("textbox", { name: "Legal name", exact: true }).isDisabled()).toBe(true);
    // A closed registration's address menu is shown but does not open.
    const address = t.getByRole("button", { name: "Registered address" });
    expect(await address.isDisabled()).toBe(true);
    await address.click({ force: true });
    expect(await page.getByRole("menu").count()).toBe(0);
    const saved = (await world.requests("putSmsRegistration")).map((r) => r.body);
    expect(saved.at(-1)).toMatchObject({ legal_name: "Quill & Co Inc", tax_id: "12-3456789", sample_messages: [], estimated_daily_volume: null, sole_prop_mobile: null });
    expect((await world.requests("submitSmsRegistration")).map((r) => r.status)).toEqual([200]);
    await shot(page, SHOTS, "submitted");
  }, 120_000);

  it("the carriers' states, light and dark", async () => {
    for (const dark of [false, true]) {
      await world.control("POST", "/__control/texting/status", { status: "update_required", rejection_reason: "The website does not load" });
      let page = await openTexting({ dark });
      await tab(page).getByText("The carrier wants a correction, not a new registration — The website does not load. Everything you already filled in is still here.").waitFor();
      expect(await tab(page).getByRole("button", { name: "Save draft" }).isEnabled()).toBe(true);
      await shot(page, SHOTS, `update-required-${dark ? "dark" : "light"}`);
      await closeContexts();
      await world.control("POST", "/__control/texting/status", { status: "rejected", rejection_reason: "Is this a real business?" });
      page = await openTexting({ dark });
      await tab(page).getByText("The carriers refused this registration — Is this a real business?").waitFor();
      await tab(page).getByText("The carriers refused this registration, so its fields are closed. Talk to us and we will start a new one.").waitFor();
      expect(await tab(page).locator("[aria-current=step]").count()).toBe(0);
      await shot(page, SHOTS, `rejected-${dark ? "dark" : "light"}`);
      await closeContexts();
    }
  }, 120_000);
});
