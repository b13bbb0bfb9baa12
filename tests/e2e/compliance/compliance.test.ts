// The Compliance tab, its dialogs and the documents dialog's requirements
// form in Chromium against the stand-in: a withdrawal that fails, a New
// Zealand address, a read that fails, files refused before they are read,
// a submission that fails and is sent again, and a held number's notice.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-compliance");
const poll = pollWithin(15_000);
const { world, signedIn, closeContexts } = useStandInWorld({
  signedIn: { width: 1440, height: 900 },
  prepare: (page) => page.locator("[data-home]").waitFor({ timeout: 30_000 }),
});

async function pickCountry(page: Page, scope: ReturnType<Page["getByRole"]>, label: string, name: string) {
  await scope.getByRole("combobox", { name: label }).fill(name);
  await page.getByRole("option", { name, exact: true }).click();
}

describe("compliance tab", () => {
  it("shows what the team filed, light and dark, with the held number's notice", async () => {
    for (const dark of [false, true]) {
      const page = await signedIn({ dark });
      await openSettingsTab(page, "Compliance");
      const tab = page.locator("[data-compliance-tab]");
      await tab.getByText("You’re registered as a business").waitFor();
      await tab.getByRole("region", { name: "Business details" }).getByText("Quill & Co Ltd · with our reviewers since", { exact: false }).waitFor();
      await shot(page, SHOTS, `tab-${dark ? "dark" : "light"}`);
      await page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers", exact: true }).click();
      await page.getByRole("row", { name: "London office" }).click();
      const notice = page.locator("[data-held-notice]");
      await notice.getByText("This number is not live yet.", { exact: false }).waitFor();
      expect(await notice.getByRole("link").getAttribute("href")).toBe("mailto:documents@quillmere.com");
      await shot(page, SHOTS, `held-number-${dark ? "dark" : "light"}`);
      await closeContexts();
    }
  }, 120_000);

  it("adds a New Zealand address with its suburb; a failing withdrawal keeps the dialog, a later one removes it", async () => {
    const page = await signedIn();
    await openSettingsTab(page, "Compliance");
    await page.getByRole("button", { name: "+ Add an address" }).click();
    const dialog = page.getByRole("dialog", { name: "Add an address" });
    await dialog.getByText("Pick a country and it will ask for the parts an address there uses.").waitFor();
    await pickCountry(page, dialog, "Country", "New Zealand");
    const add = dialog.getByRole("button", { name: "Add address" });
    await dialog.getByRole("textbox", { name: "Street and number" }).fill("2 Queen Street");
    await dialog.getByRole("textbox", { name: "City" }).fill("Auckland");
    await dialog.getByRole("textbox", { name: "Postcode" }).fill("1021");
    expect(await add.isDisabled()).toBe(true);
    await dialog.getByRole("textbox", { name: "Suburb" }).fill("Grey Lynn");
    await shot(page, SHOTS, "address-dialog");
    await add.click();
    await dialog.waitFor({ state: "detached" });
    const group = page.locator("[data-country=NZ]");
    await group.getByText("2 Queen Street, Grey Lynn, Auckland, 1021").waitFor();
    await group.getByText("Answering for New Zealand · with our reviewers since", { exact: false }).waitFor();
    expect((await world.requests("createComplianceAddress")).map((r) => r.body)).toEqual([
      { street: "2 Queen Street", street_secondary: "Grey Lynn", city: "Auckland", region: null, postal_code: "1021", iso_country: "NZ" },
    ]);

    await world.control("POST", "/__control/fail", { operation: "deleteComplianceAddress", status: 500, times: 1 });
    await group.getByRole("button", { name: "Withdraw" }).click();
    const confirm = page.getByRole("dialog", { name: "Withdraw this address?" });
    await confirm.getByRole("button", { name: "Withdraw" }).click();
    await toast(page).waitFor();
    await shot(page, SHOTS, "withdraw-failed");
    expect(await confirm.isVisible()).toBe(true);
    await confirm.getByRole("button", { name: "Withdraw" }).click();
    await confirm.waitFor({ state: "detached" });
    await group.waitFor({ state: "detached" });
  }, 90_000);

  it("a failing read shows its error and Try again instead of the empty card", async () => {
    await world.control("POST", "/__control/fail", { operation: "listComplianceFacts", status: 500, times: 2 });
    const page = await signedIn();
    await openSettingsTab(page, "Compliance");
    const failed = page.getByRole("alert").filter({ hasText: "Could not load what this team has filed." });
    await failed.waitFor({ timeout: 30_000 });
    expect(await page.getByText("Nothing has been asked of you yet").count()).toBe(0);
    await shot(page, SHOTS, "read-failed");
    await failed.getByRole("button", { name: "Try again" }).click();
    await page.getByRole("region", { name: "Business details" }).waitFor();
  }, 90_000);

  it("refuses a 30 MB file and a program before reading them", async () => {
    const page = await signedIn();
    await openSettingsTab(page, "Compliance");
    await page.getByRole("button", { name: "+ Upload a document" }).click();
    const dialog = page.getByRole("dialog", { name: "Upload a document" });
    const input = dialog.locator("[data-file-input]");
    await input.setInputFiles({ name: "scan.pdf", mimeType: "application/pdf", buffer: Buffer.alloc(30 * 1024 * 1024, 1) });
    await dialog.getByRole("alert").getByText("That file is over 10 MB. Send a smaller one.").waitFor();
    await input.setInputFiles({ name: "setup.exe", mimeType: "application/x-msdownload", buffer: Buffer.from("MZ") });
    await dialog.getByRole("alert").getByText("Only PDF, JPEG or PNG files can be sent.").waitFor();
    await shot(page, SHOTS, "document-refused");
    await dialog.getByRole("textbox", { name: "What it proves" }).fill("Utility bill");
    await pickCountry(page, dialog, "Country it answers for", "United Kingdom");
    expect(await dialog.getByRole("button", { name: "Upload" }).isDisabled()).toBe(true);
    await input.setInputFiles({ name: "bill.pdf", mimeType: "application/pdf", buffer: Buffer.from("%PDF-1.4") });
    await dialog.getByText("bill.pdf").waitFor();
    await dialog.getByRole("button", { name: "Upload" }).click();
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("region", { name: "Documents" }).getByText("bill.pdf · GB · with our reviewers since", { exact: false }).waitFor();
    expect((await world.requests("uploadComplianceDocument")).map((r) => [r.body.name, r.body.document_type, r.body.data])).toEqual([["bill.pdf", "Utility bill", Buffer.from("%PDF-1.4").toString("base64")]]);
  }, 90_000);
});

describe("the documents dialog's form", () => {
  it("a failed submission keeps the form; sending again saves nothing twice and reaches review", async () => {
    const page = await signedIn();
    await page.getByRole("button", { name: "Upload documents" }).click();
    const dialog = page.getByRole("dialog", { name: "Verify your business" });
    await dialog.locator("[data-requirement=business_name]").getByText("With our reviewers").waitFor({ timeout: 30_000 });
    const submit = dialog.getByRole("button", { name: /still needed|Submit for review/ });
    await poll(() => submit.innerText()).toBe("3 still needed");
    await dialog.getByRole("textbox", { name: "Street and number" }).fill("1 High Street");
    await dialog.getByRole("textbox", { name: "City" }).fill("London");
    await dialog.getByRole("textbox", { name: "Postcode" }).fill("N1 1AA");
    await dialog.locator("[data-requirement=proof_of_address] [data-file-input]").setInputFiles({ name: "bill.png", mimeType: "image/png", buffer: Buffer.from("png") });
    await dialog.getByRole("textbox", { name: "Email" }).fill("ops@quill.test");
    await poll(() => submit.innerText()).toBe("Submit for review");
    await shot(page, SHOTS, "documents-form");
    await world.control("POST", "/__control/fail", { operation: "submitCompliance", status: 502, times: 1 });
    await submit.click();
    await toast(page).filter({ hasText: "A provider refused the call" }).waitFor();
    expect(await dialog.isVisible()).toBe(true);
    await poll(() => submit.innerText()).toBe("Submit for review");
    await submit.click();
    await toast(page).filter({ hasText: "Sent for review. Your call limits lift once it's approved." }).waitFor();
    await dialog.waitFor({ state: "detached" });
    expect((await world.requests("putComplianceFacts")).length).toBe(1);
    expect((await world.requests("createComplianceAddress")).length).toBe(1);
    expect((await world.requests("uploadComplianceDocument")).length).toBe(1);
    expect((await world.requests("submitCompliance")).map((r) => r.status)).toEqual([502, 200]);
    // In review, the account no longer counts as waived: the banner goes.
    await page.getByText("Your account isn't verified yet.").waitFor({ state: "detached" });
  }, 90_000);
});
