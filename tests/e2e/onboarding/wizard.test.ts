// The onboarding wizard in Chromium against the stand-in: the new owner's
// steps, refusals that keep the step, the review that ends by itself or on
// focus, the set-up window's hand-over and the loader's ways out.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot, type StandInWorld } from "../support/standIn";
import { useStandInWorld } from "../support/world";
import { clearCode, mailOf, openSignedIn, typeCode } from "./pages";

const SCREENSHOTS = resolve("out/e2e-onboarding");
const NEW = { email: "new@quillmere.test", password: "new-password" };

// The wizard's own number steps: the set-up window is off unless a case turns it on.
const setupWindowOff = (world: StandInWorld) => {
  world.fixtures.answers.runtimeConfigHandler.config.enable_setup_window_web = false;
};
const stand = useStandInWorld({ started: setupWindowOff, cleanup: setupWindowOff });
const { world } = stand;

async function wizard(options: { dark?: boolean; clock?: boolean } = {}): Promise<Page> {
  const opened = stand.adopt(await openSignedIn(world, NEW.email, NEW.password, "/onboarding", options));
  return opened.page;
}

const setStatus = (fields: Record<string, unknown>) => world.control("POST", "/__control/accounts/status", { email: NEW.email, ...fields });
const heading = (page: Page, name: string) => page.getByRole("heading", { name }).waitFor({ timeout: 30_000 });

async function aboutYou(page: Page, country = "United Kingdom") {
  await heading(page, "Tell us about you");
  await page.getByLabel("Full name").fill("Nia New");
  await page.getByRole("button", { name: "Country" }).click();
  await page.getByRole("menuitem", { name: country }).click();
  await page.getByLabel("Company name").fill("New Co");
  await page.getByRole("button", { name: "Continue" }).click();
}

describe("the new owner's onboarding", () => {
  it("walks from about you through the phone to the documents, refusing a foreign number and a wrong code", async () => {
    const page = await wizard();
    await heading(page, "Tell us about you");
    await shot(page, SCREENSHOTS, "wizard-about-you-light");
    expect(await page.getByRole("button", { name: "Continue" }).isDisabled()).toBe(true);
    await aboutYou(page);

    await heading(page, "Verify your phone number");
    await page.getByText("Numbers are limited to the country you picked (United Kingdom).").waitFor();
    await shot(page, SCREENSHOTS, "wizard-verify-phone-light");
    const phone = page.getByRole("textbox", { name: "Phone number" });
    await phone.fill("+1 212 555 0123");
    await page.getByRole("button", { name: "Send verification code" }).click();
    await page.getByText("Enter a valid United Kingdom phone number").waitFor();
    expect(await world.requests("sendPhoneCode")).toEqual([]);

    await phone.fill("07400 123456");
    await page.getByRole("button", { name: "Send verification code" }).click();
    await heading(page, "Enter the code");
    await page.getByText("We texted a 6-digit code to +447400123456.").waitFor();
    await shot(page, SCREENSHOTS, "wizard-phone-code-light");
    expect((await world.requests("sendPhoneCode"))[0]!.body).toEqual({ phone_number: "+447400123456" });
    await typeCode(page, "000000");
    await page.getByRole("button", { name: "Verify phone" }).click();
    await page.getByText("Invalid or expired code").waitFor();
    await heading(page, "Enter the code");

    const code = (await mailOf(world, NEW.email)).find((m) => m.kind === "phone_code")!.code!;
    await clearCode(page);
    await typeCode(page, code);
    await page.getByRole("button", { name: "Verify phone" }).click();
    await heading(page, "Verify your business");
    await page.getByText("United Kingdom asks for these before we can give you a number there.").waitFor();
    await shot(page, SCREENSHOTS, "wizard-documents-light");
    expect(await world.requests("setUsageType")).toMatchObject([{ body: { usage_type: "business" } }]);
    expect((await world.requests("onboardingProfile"))[0]!.body).toEqual({ full_name: "Nia New", company_country: "GB", company_name: "New Co", company_description: null });
  });

  it("says so when the status can't be read after about you; pressing again reads it without saving twice", async () => {
    const page = await wizard();
    await heading(page, "Tell us about you");
    await world.control("POST", "/__control/fail", { operation: "onboardingStatus", status: 500, times: 1 });
    await aboutYou(page);
    await page.getByText("Internal server error").waitFor();
    await heading(page, "Tell us about you");
    await expect.poll(() => page.getByRole("button", { name: "Continue" }).isEnabled(), { timeout: 15_000 }).toBe(true);
    await page.getByRole("button", { name: "Continue" }).click();
    await heading(page, "Verify your phone number");
    expect((await world.requests("setUsageType")).length).toBe(1);
    expect((await world.requests("onboardingProfile")).length).toBe(1);
  });

  it("keeps the documents step on a failed submission; sending again saves nothing twice and shows the review", async () => {
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "owed" });
    const page = await wizard();
    await heading(page, "Verify your business");
    await page.locator("[data-requirement=business_name]").waitFor({ timeout: 30_000 });
    const submit = page.getByRole("button", { name: /still needed|Submit for review/ });
    await expect.poll(() => submit.innerText(), { timeout: 15_000 }).toBe("3 still needed");
    await page.getByRole("textbox", { name: "Street and number" }).fill("1 High Street");
    await page.getByRole("textbox", { name: "City" }).fill("London");
    await page.getByRole("textbox", { name: "Postcode" }).fill("N1 1AA");
    await page.locator("[data-requirement=proof_of_address] [data-file-input]").setInputFiles({ name: "bill.png", mimeType: "image/png", buffer: Buffer.from("png") });
    await page.getByRole("textbox", { name: "Email" }).fill("ops@new.test");
    await expect.poll(() => submit.innerText(), { timeout: 15_000 }).toBe("Submit for review");
    await shot(page, SCREENSHOTS, "wizard-documents-form-light");
    await world.control("POST", "/__control/fail", { operation: "submitCompliance", status: 502, times: 1 });
    await submit.click();
    await page.getByText("A provider refused the call").waitFor();
    await heading(page, "Verify your business");
    await expect.poll(() => submit.innerText(), { timeout: 15_000 }).toBe("Submit for review");
    await submit.click();
    await heading(page, "We're checking your documents");
    expect((await world.requests("createComplianceAddress")).length).toBe(1);
    expect((await world.requests("uploadComplianceDocument")).length).toBe(1);
    expect((await world.requests("submitCompliance")).map((r) => r.status)).toEqual([502, 200]);
  }, 90_000);

  it("buys the chosen number from a list at most 256 px high and shows all set", async () => {
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "approved" });
    const page = await wizard();
    await heading(page, "Pick your number");
    const first = page.getByRole("radio").first();
    await first.waitFor({ timeout: 30_000 });
    const list = page.getByRole("radiogroup", { name: "Numbers" });
    expect(await list.evaluate((el) => el.parentElement!.parentElement!.getBoundingClientRect().height)).toBeLessThanOrEqual(256);
    await first.click();
    await shot(page, SCREENSHOTS, "wizard-choose-number-list-light");
    await page.getByRole("button", { name: "Use this number" }).click();
    await heading(page, "You're all set");
    const [purchase] = await world.requests("purchasePoolNumber");
    expect(purchase).toMatchObject({ status: 200, body: { id: expect.stringMatching(/^off_gb_/) } });
    await page.getByRole("button", { name: "Go to dashboard" }).click();
    await page.waitForURL((url) => url.pathname === "/");
    await page.goto(`${world.site.url}/onboarding`);
    await page.waitForURL((url) => url.pathname === "/");
  });

  it("leaves the review within 30 s of its end, and at once when the window regains focus", async () => {
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "in_review" });
    const page = await wizard({ clock: true });
    await heading(page, "We're checking your documents");
    await shot(page, SCREENSHOTS, "wizard-in-review-light");
    await setStatus({ documents: "approved" });
    await page.clock.runFor(30_000);
    await heading(page, "Pick your number");
    await shot(page, SCREENSHOTS, "wizard-choose-number-light");

    await setStatus({ documents: "in_review" });
    await page.reload();
    await heading(page, "We're checking your documents");
    await setStatus({ documents: "approved" });
    await page.evaluate(() => window.dispatchEvent(new Event("focus")));
    await heading(page, "Pick your number");
  });

  it("shows the documents again from the review, and polls no more there", async () => {
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "in_review" });
    const page = await wizard({ clock: true });
    await heading(page, "We're checking your documents");
    await page.getByRole("button", { name: "Replace a document" }).click();
    await heading(page, "Verify your business");
    const asked = (await world.requests("onboardingStatus")).length;
    await page.clock.runFor(61_000);
    expect((await world.requests("onboardingStatus")).length).toBe(asked);
  });

  it("finishes from the number step without one, lands home, and a reload of a finished onboarding lands home", async () => {
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "approved" });
    const page = await wizard();
    await heading(page, "Pick your number");
    expect(await page.getByRole("button", { name: "Use this number" }).isDisabled()).toBe(true);
    await page.getByRole("button", { name: "I'll pick one later" }).click();
    await heading(page, "You're all set");
    await page.getByRole("img", { name: "Done" }).waitFor();
    await shot(page, SCREENSHOTS, "wizard-all-set-light");
    await page.evaluate(() => sessionStorage.setItem("onboarding.postCheckout", "1"));
    await page.getByRole("button", { name: "Go to dashboard" }).click();
    await page.waitForURL((url) => url.pathname === "/");
    expect(await page.evaluate(() => sessionStorage.getItem("onboarding.postCheckout"))).toBeNull();

    await setStatus({ owed_a_number: false });
    await page.goto(`${world.site.url}/onboarding`);
    await page.waitForURL((url) => url.pathname === "/");
  });

  it("goes straight home from the number step while the set-up window is on", async () => {
    world.fixtures.answers.runtimeConfigHandler.config.enable_setup_window_web = true;
    await setStatus({ usage_type: "business", phone_verified: true, country: "GB", documents: "approved" });
    const page = await wizard();
    await page.waitForURL((url) => url.pathname === "/", { timeout: 30_000 });
  });

  it.each([
    [401, "/login"],
    [500, "/"],
  ])("sends a status answered %s to %s", async (status, path) => {
    await world.control("POST", "/__control/fail", { operation: "onboardingStatus", status, times: 1 });
    const page = await wizard();
    await page.waitForURL((url) => url.pathname === path, { timeout: 30_000 });
  });

  it.each([
    [{}, "Tell us about you", "wizard-about-you-dark"],
    [{ usage_type: "business", country: "GB" }, "Verify your phone number", "wizard-verify-phone-dark"],
    [{ usage_type: "business", phone_verified: true, country: "GB", documents: "owed" }, "Verify your business", "wizard-documents-dark"],
    [{ usage_type: "business", phone_verified: true, country: "GB", documents: "in_review" }, "We're checking your documents", "wizard-in-review-dark"],
    [{ usage_type: "business", phone_verified: true, country: "GB", documents: "approved" }, "Pick your number", "wizard-choose-number-dark"],
  ])("in the dark: %j", async (fields, name, picture) => {
    await setStatus(fields);
    const page = await wizard({ dark: true });
    await page.waitForSelector("html[data-mode=dark]");
    await heading(page, name);
    await shot(page, SCREENSHOTS, picture);
  });
});
