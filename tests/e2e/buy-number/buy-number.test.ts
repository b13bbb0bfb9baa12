// The buy-number dialog in Chromium against the stand-in: buying a US
// number, one search for fast typing, a check held then failed, a card added
// on the provider's page, and a UK number whose requirements are answered
// in the dialog, with a failed submission sent again.
import { resolve } from "node:path";
import type { Locator, Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-buy-number");
const poll = pollWithin(15_000);
const stand = useStandInWorld();
const { world } = stand;

async function openBuy(options: { dark?: boolean } = {}): Promise<{ page: Page; dialog: Locator }> {
  const session = await stand.open({ width: 1440, height: 900, ...options });
  const page = session.page;
  await page.locator("[data-home]").waitFor({ timeout: 30_000 });
  await openSettingsTab(page, "Numbers");
  await page.getByRole("button", { name: "Buy number" }).click();
  const dialog = page.getByRole("dialog", { name: "Buy a number" });
  await dialog.locator("[data-offer]").first().waitFor({ timeout: 30_000 });
  return { page, dialog };
}

const mainButton = (dialog: Locator) => dialog.getByRole("button", { name: /^(Checking…|Continue|In review|Add card|Buy number|Buying…)$/ });

async function chooseCountry(page: Page, dialog: Locator, name: string) {
  await dialog.getByRole("combobox", { name: "Country" }).fill(name);
  await page.getByRole("option", { name, exact: true }).click();
}

describe("buying a number", () => {
  it("a US number: one search for fast typing, then bought and opened", async () => {
    for (const dark of [false, true]) {
      const { page, dialog } = await openBuy({ dark });
      expect(await dialog.getByRole("combobox", { name: "Country" }).inputValue()).toBe("United States");
      await shot(page, SHOTS, `picking-${dark ? "dark" : "light"}`);
      if (dark) {
        await stand.closeContexts();
        break;
      }
      await world.control("DELETE", "/__control/requests");
      await dialog.getByRole("textbox", { name: "Search for a number" }).pressSequentially("415", { delay: 40 });
      await poll(async () => (await dialog.locator("[data-offer]").allInnerTexts()).every((t) => t.includes("(415)"))).toBe(true);
      const searches = (await world.requests("listAvailablePool")).map((r) => (r as unknown as { query: Record<string, string> }).query.contains);
      expect(searches).toEqual(["415"]);
      expect(await mainButton(dialog).isDisabled()).toBe(true);
      await dialog.locator("[data-offer]").first().click();
      await poll(() => mainButton(dialog).innerText()).toBe("Buy number");
      expect(await dialog.locator("[data-due-today]").innerText()).toBe("$1.50");
      expect(await dialog.locator("[data-payment]").innerText()).toBe("Visa **** 4242");
      // A new capability clears the choice.
      await dialog.getByRole("radio", { name: "Both" }).or(dialog.getByRole("button", { name: "Both" })).first().click();
      await poll(() => mainButton(dialog).isDisabled()).toBe(true);
      await dialog.locator("[data-offer]").first().click();
      await mainButton(dialog).click();
      const done = page.getByRole("dialog", { name: "Number added to your workspace" });
      await done.getByText("Charged today").waitFor();
      await shot(page, SHOTS, "bought");
      expect((await world.requests("purchasePoolNumber")).map((r) => r.body)).toEqual([{ id: expect.stringMatching(/^off_us_/) }]);
      await done.getByRole("button", { name: "Set up number" }).click();
      await page.locator("[data-number-page^=pn_bought_off_us_]").waitFor();
    }
  }, 150_000);

  it("a check held and then failed says so with Try again; trying again reaches the button", async () => {
    const { page, dialog } = await openBuy();
    await world.control("POST", "/__control/hold", { operation: "checkComplianceForNumber", times: 1 });
    // Every check fails until the rules go: however many tries a loaded machine's timing gives.
    await world.control("POST", "/__control/fail", { operation: "checkComplianceForNumber", status: 500 });
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Checking…");
    expect(await mainButton(dialog).isDisabled()).toBe(true);
    await world.control("POST", "/__control/release", {});
    const failed = dialog.getByRole("alert").filter({ hasText: "Could not check what this country asks for." });
    await failed.waitFor({ timeout: 20_000 });
    await shot(page, SHOTS, "check-failed");
    await world.control("DELETE", "/__control/rules");
    await failed.getByRole("button", { name: "Try again" }).click();
    await poll(() => mainButton(dialog).innerText()).toBe("Buy number");
    expect(await failed.count()).toBe(0);
  }, 90_000);

  it("without a card a priced number asks for one; the card page opens, and a card with focus gives Buy number", async () => {
    await world.control("POST", "/__control/billing", { card: false });
    const { page, dialog } = await openBuy();
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Add card");
    await dialog.getByText("No card on file. Add one to buy this number.").waitFor();
    expect(await dialog.locator("[data-payment]").innerText()).toBe("None");
    await shot(page, SHOTS, "add-card");
    // The provider's card page (answered here) takes the window.
    await stand.context().route(/\/__billing\/pay\?session=/, (route) => route.fulfill({ contentType: "text/html", body: "<title>Card page</title><p>Add a card</p>" }));
    await mainButton(dialog).click();
    await page.waitForURL(/\/__billing\/pay\?session=/);
    await page.goBack();
    await page.locator("[data-home]").waitFor({ timeout: 30_000 });
    // Back in the pages with the dialog open again, the card added meanwhile shows once the window regains focus.
    await openSettingsTab(page, "Numbers");
    await page.getByRole("button", { name: "Buy number" }).click();
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Add card");
    await world.control("POST", "/__control/billing", { card: true });
    await page.evaluate(() => window.dispatchEvent(new Event("visibilitychange")));
    await poll(() => mainButton(dialog).innerText()).toBe("Buy number");
    expect(await dialog.locator("[data-payment]").innerText()).toBe("Visa **** 4242");
    // An included UK number needs no card at all.
    await world.control("POST", "/__control/billing", { card: false });
    await chooseCountry(page, dialog, "United Kingdom");
    await dialog.locator("[data-offer]").first().waitFor();
    await poll(() => dialog.locator("[data-offer]").first().innerText()).toContain("Included");
  }, 90_000);

  it("a UK number: the country's requirements in the dialog, a failed submission kept and sent again", async () => {
    const { page, dialog } = await openBuy();
    await chooseCountry(page, dialog, "United Kingdom");
    await poll(() => dialog.locator("[data-offer]").first().innerText()).toContain("+44");
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Continue");
    await dialog.getByText("United Kingdom asks who a number belongs to before it can be yours — 2 things to provide.").waitFor();
    expect(await dialog.locator("[data-due-today]").innerText()).toBe("Included");
    await shot(page, SHOTS, "uk-blocked");
    await mainButton(dialog).click();
    const asks = page.getByRole("dialog", { name: "What United Kingdom asks for" });
    await asks.getByText("You’re registered as a business").waitFor();
    await asks.getByText("3 still needed").waitFor();
    await asks.getByRole("textbox", { name: "Street and number" }).fill("1 High Street");
    await asks.getByRole("textbox", { name: "City" }).fill("London");
    await asks.getByRole("textbox", { name: "Postcode" }).fill("N1 1AA");
    await asks.locator("[data-requirement=proof_of_address] [data-file-input]").setInputFiles({ name: "bill.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4") });
    await asks.getByRole("textbox", { name: "Email" }).fill("ops@quill.test");
    await asks.getByText("Reviewed in 2–3 working days").waitFor();
    await shot(page, SHOTS, "requirements");
    await world.control("POST", "/__control/fail", { operation: "submitCompliance", status: 502, times: 1 });
    await asks.getByRole("button", { name: "Submit for review" }).click();
    await toast(page).filter({ hasText: "A provider refused the call" }).waitFor();
    // The form stays; what was saved now reads as with the reviewers.
    await asks.locator("[data-requirement=address_in_gb]").getByText("With our reviewers").waitFor();
    await poll(() => asks.getByRole("button", { name: "Submit for review" }).isEnabled()).toBe(true);
    await shot(page, SHOTS, "submit-failed");
    await asks.getByRole("button", { name: "Submit for review" }).click();
    const sent = page.getByRole("dialog", { name: "Sent for review" });
    await sent.getByText("Everything United Kingdom asks for is now with a reviewer.").waitFor();
    await sent.getByText("We’ll write to demo@quillmere.test the moment it moves. Nothing here needs you to wait on this screen.").waitFor();
    await shot(page, SHOTS, "sent");
    expect((await world.requests("createComplianceAddress")).length).toBe(1);
    expect((await world.requests("uploadComplianceDocument")).length).toBe(1);
    expect((await world.requests("putComplianceFacts")).length).toBe(1);
    expect((await world.requests("submitCompliance")).map((r) => r.status)).toEqual([502, 200]);
    await sent.getByRole("button", { name: "Back to numbers" }).click();
    await sent.waitFor({ state: "detached" });
  }, 120_000);

  it("rows of a list being replaced cannot be picked, and a pick never outlives its list", async () => {
    const { page, dialog } = await openBuy();
    await world.control("POST", "/__control/hold", { operation: "listAvailablePool", times: 1 });
    await chooseCountry(page, dialog, "United Kingdom");
    await poll(async () => (await world.control("GET", "/__control/held")).held.length).toBe(1);
    // The US rows stay in view while the UK list loads, but a click picks nothing.
    const usRow = dialog.locator("[data-offer^=off_us_]").first();
    expect(await usRow.isDisabled()).toBe(true);
    await usRow.click({ force: true });
    expect(await dialog.locator("[data-due-today]").innerText()).toBe("—");
    expect(await mainButton(dialog).isDisabled()).toBe(true);
    await world.control("POST", "/__control/release", {});
    await dialog.locator("[data-offer^=off_gb_]").first().waitFor();
    expect(await dialog.locator("[data-offer][aria-checked=true]").count()).toBe(0);
    expect(await dialog.locator("[data-due-today]").innerText()).toBe("—");
    expect(await mainButton(dialog).isDisabled()).toBe(true);
    // The arrived list is pickable as usual.
    await dialog.locator("[data-offer^=off_gb_]").first().click();
    await poll(() => dialog.locator("[data-due-today]").innerText()).toBe("Included");
    expect(await world.requests("purchasePoolNumber")).toEqual([]);
  }, 90_000);

  it("dark: the notice, the requirements and the bought step", async () => {
    const { page, dialog } = await openBuy({ dark: true });
    await chooseCountry(page, dialog, "United Kingdom");
    await poll(() => dialog.locator("[data-offer]").first().innerText()).toContain("+44");
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Continue");
    await shot(page, SHOTS, "uk-blocked-dark");
    await mainButton(dialog).click();
    const asks = page.getByRole("dialog", { name: "What United Kingdom asks for" });
    await asks.getByText("3 still needed").waitFor();
    await shot(page, SHOTS, "requirements-dark");
    await asks.getByRole("button", { name: "Cancel" }).click();
    await chooseCountry(page, dialog, "Germany");
    await poll(() => dialog.locator("[data-offer]").first().innerText()).toContain("+49");
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("In review");
    await dialog.getByText("Everything Germany asks for is with a reviewer. There is nothing for you to do, and nothing that will hurry it.").waitFor();
    await shot(page, SHOTS, "de-in-review-dark");
    await chooseCountry(page, dialog, "United States");
    await dialog.locator("[data-offer]").first().click();
    await poll(() => mainButton(dialog).innerText()).toBe("Buy number");
    await mainButton(dialog).click();
    await page.getByRole("dialog", { name: "Number added to your workspace" }).getByText("Charged today").waitFor();
    await shot(page, SHOTS, "bought-dark");
  }, 120_000);
});
