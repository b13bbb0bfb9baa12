// Settings › Billing & plans in Chromium against the stand-in: the tab for
// each account, a top-up paid on the stand-in's hosted page and back, refused
// provider addresses, the plan chooser and its confirmations, invoices, the
// return page with scripts on and off, and screenshots of each.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-billing");
const poll = pollWithin(20_000);
vi.setConfig({ testTimeout: 180_000 });
const stand = useStandInWorld({ signedIn: { width: 1440, height: 900 } });
const { world, signedIn } = stand;

async function openBilling(page: Page) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, "Billing & plans");
  await page.locator("[data-billing-page]").waitFor();
}

const section = (page: Page, name: string) => page.getByRole("region", { name, exact: true });
const available = (page: Page) => page.locator("[data-available]");
const fail200 = (operation: string, data: unknown) => world.control("POST", "/__control/fail", { operation, status: 200, body: { success: true, data }, times: 1 });

async function openChooser(page: Page) {
  const manage = section(page, "Plan").getByRole("button", { name: "Manage" });
  await manage.or(section(page, "Plan").getByRole("button", { name: "Choose a plan" })).waitFor();
  if (await manage.count()) {
    await manage.click();
    await page.getByRole("menuitem", { name: "Adjust plan" }).click();
  } else {
    await section(page, "Plan").getByRole("button", { name: "Choose a plan" }).click();
  }
  const chooser = page.getByRole("dialog", { name: "Adjust your plan" });
  await chooser.getByRole("heading", { name: "Adjust your plan" }).waitFor();
  await chooser.locator("[data-plan-card]").first().waitFor();
  return chooser;
}

describe("the tab for each account", () => {
  it("a live monthly plan with included credit, a card and invoices", async () => {
    const page = await signedIn();
    await openBilling(page);
    const plan = section(page, "Plan");
    await plan.getByText("Pro", { exact: true }).waitFor();
    await expect(plan.innerText()).resolves.toMatch(/Pro\s+Monthly\s+\$59 \/ month · 3 users\s+Your subscription will auto renew on \w+ \d+, \d{4}/);
    await poll(() => available(page).innerText()).toBe("$37.50 available");
    const balance = section(page, "Balance");
    await expect(balance.innerText()).resolves.toContain("Included with Pro");
    await expect(balance.innerText()).resolves.toMatch(/\$12\.50 of \$20\.00/);
    await expect(balance.innerText()).resolves.toMatch(/\$7\.50 used this month · back to \$20\.00 on \w{3} 1/);
    await expect(balance.innerText()).resolves.toMatch(/Added by you\s+\$25\.00/);
    await balance.getByText("Included credit is used first. What you add never expires.").waitFor();
    await section(page, "Payment").getByText("Visa **** 4242").waitFor();
    await section(page, "Payment").getByRole("button", { name: "Update" }).waitFor();
    const rows = page.locator("[data-invoice]");
    await poll(() => rows.count()).toBe(3);
    expect(await page.locator("[data-invoice=in_0001]").getByRole("button", { name: "Invoice actions" }).count()).toBe(0);
    expect(await page.locator("[data-invoice=in_0003]").getByRole("button", { name: "Invoice actions" }).count()).toBe(1);
    await shot(page, SHOTS, "tab-live-light");
  });

  it("no plan, no card, no credit, and a negative balance", async () => {
    await world.control("POST", "/__control/billing", { plan: "none", card: false, credit: null, balance_usd: -3 });
    const page = await signedIn({ dark: true });
    await openBilling(page);
    await section(page, "Plan").getByText("No active plan").waitFor();
    await section(page, "Plan").getByRole("button", { name: "Choose a plan" }).waitFor();
    await poll(() => available(page).innerText()).toBe("-$3.00 available");
    expect(await page.locator("[data-credit]").count()).toBe(0);
    await section(page, "Balance").getByText("Covers call minutes and AI receptionist usage. Your plan and numbers are charged to your card.").waitFor();
    await section(page, "Payment").getByText("No card on file").waitFor();
    await section(page, "Payment").getByRole("button", { name: "Add card" }).waitFor();
    await shot(page, SHOTS, "tab-none-dark");
  });

  it("a plan that ends: resume, and the overview is read again", async () => {
    await world.control("POST", "/__control/billing", { plan: "ending" });
    const page = await signedIn();
    await openBilling(page);
    await section(page, "Plan").getByText(/^Your subscription ends on /).waitFor();
    await shot(page, SHOTS, "tab-ending-light");
    const before = (await world.requests("overview")).length;
    await section(page, "Plan").getByRole("button", { name: "Manage" }).click();
    await page.getByRole("menuitem", { name: "Resume subscription" }).click();
    await poll(() => toast(page).innerText()).toBe("Your subscription will renew as usual.");
    await section(page, "Plan").getByText(/^Your subscription will auto renew on /).waitFor();
    expect((await world.requests("overview")).length).toBeGreaterThan(before);
  });

  it("cancel asks first, then ends the plan at the period's close", async () => {
    const page = await signedIn({ dark: true });
    await openBilling(page);
    await section(page, "Plan").getByRole("button", { name: "Manage" }).click();
    await page.getByRole("menuitem", { name: "Cancel plan" }).click();
    const dialog = page.getByRole("dialog", { name: "Cancel plan?" });
    await dialog.getByText(/^Your plan stays active until \w+ \d+, \d{4}\. After that it will not renew and your team loses access\. You can resume any time before then\.$/).waitFor();
    await shot(page, SHOTS, "cancel-dialog-dark");
    await dialog.getByRole("button", { name: "Cancel plan" }).click();
    await poll(() => toast(page).innerText()).toBe("Your plan will end at the close of this billing period.");
    await dialog.waitFor({ state: "hidden" });
    await section(page, "Plan").getByText(/^Your subscription ends on /).waitFor();
  });

  it("narrow: invoice headers hidden, each date on a line of its own", async () => {
    const page = await signedIn({ width: 600, height: 900 });
    await openBilling(page);
    const row = page.locator("[data-invoice=in_0003]");
    await row.waitFor();
    expect(await page.getByRole("columnheader", { name: "Date" }).isVisible()).toBe(false);
    const [date, total] = await Promise.all([row.getByRole("cell").nth(0).boundingBox(), row.getByRole("cell").nth(1).boundingBox()]);
    expect(total!.y).toBeGreaterThan(date!.y + date!.height - 1);
    await shot(page, SHOTS, "tab-narrow-light");
  });

  it("an invoice whose PDF address is not https gets no actions", async () => {
    const invoice = (id: string, pdf: string) => ({ id, created: "2026-03-10T12:00:00Z", total_usd: 10, status: "paid", invoice_pdf: pdf });
    await world.control("POST", "/__control/fail", {
      operation: "overview",
      status: 200,
      body: { success: true, data: { plan: null, payment_method: null, invoices: [invoice("in_js", "javascript:alert(1)"), invoice("in_http", "http://invoices.example.com/1.pdf"), invoice("in_ok", "https://invoices.example.com/2.pdf")] } },
    });
    const page = await signedIn();
    await openBilling(page);
    await page.locator("[data-invoice=in_ok]").getByRole("button", { name: "Invoice actions" }).waitFor();
    expect(await page.locator("[data-invoice=in_js]").getByRole("button").count()).toBe(0);
    expect(await page.locator("[data-invoice=in_http]").getByRole("button").count()).toBe(0);
  });

  it("dark: the tab, the top-up dialog and the chooser", async () => {
    const page = await signedIn({ dark: true });
    await openBilling(page);
    await poll(() => available(page).innerText()).toBe("$37.50 available");
    await shot(page, SHOTS, "tab-live-dark");
    await section(page, "Balance").getByRole("button", { name: "Add balance" }).click();
    await page.getByRole("dialog", { name: "Add balance" }).getByText("Or enter an amount").waitFor();
    await shot(page, SHOTS, "top-up-valid-dark");
    await page.getByRole("dialog", { name: "Add balance" }).getByLabel("Or enter an amount").fill("501");
    await page.getByText("Enter an amount between $5 and $500.").waitFor();
    await shot(page, SHOTS, "top-up-invalid-dark");
    await page.getByRole("dialog", { name: "Add balance" }).getByRole("button", { name: "Cancel" }).click();
    await openChooser(page);
    await shot(page, SHOTS, "chooser-monthly-dark");
  });

  it("Download PDF opens the invoice in a window of its own without an opener", async () => {
    const page = await signedIn();
    await openBilling(page);
    await page.locator("[data-invoice=in_0003]").getByRole("button", { name: "Invoice actions" }).click();
    const [popup] = await Promise.all([stand.context().waitForEvent("page"), page.getByRole("menuitem", { name: "Download PDF" }).click()]);
    await poll(() => popup.url()).toBe(`${world.service.url}/__billing/invoice.pdf?id=in_0003`);
    expect(await popup.evaluate(() => window.opener)).toBeNull();
  });
});

describe("adding balance", () => {
  it("pays on the hosted page and comes back: Balance added, and the new balance", async () => {
    const page = await signedIn();
    await openBilling(page);
    await section(page, "Balance").getByRole("button", { name: "Add balance" }).click();
    const dialog = page.getByRole("dialog", { name: "Add balance" });
    const field = dialog.getByLabel("Or enter an amount");
    await poll(() => field.inputValue()).toBe("25");
    expect(await dialog.getByRole("button", { name: "$25" }).getAttribute("aria-pressed")).toBe("true");
    await shot(page, SHOTS, "top-up-valid-light");
    await field.fill("4");
    await dialog.getByText("Enter an amount between $5 and $500.").waitFor();
    expect(await dialog.getByRole("button", { name: "Continue to checkout" }).isDisabled()).toBe(true);
    await shot(page, SHOTS, "top-up-invalid-light");
    await field.fill("");
    expect(await dialog.getByText("Enter an amount between $5 and $500.").count()).toBe(0);
    expect(await dialog.getByRole("button", { name: "Continue to checkout" }).isDisabled()).toBe(true);
    await dialog.getByRole("button", { name: "$50" }).click();
    await poll(() => field.inputValue()).toBe("50");
    await dialog.getByRole("button", { name: "Continue to checkout" }).click();
    await page.waitForURL(/\/__billing\/pay\?session=cs_/);
    await page.getByText("Add $50.00 to your calling balance").waitFor();
    await page.getByRole("button", { name: "Pay" }).click();
    await page.waitForURL((url) => url.origin === world.site.url && url.pathname === "/");
    const notice = page.getByRole("dialog", { name: "Balance added" });
    await notice.getByText("$50.00 has been added to your balance.", { exact: false }).waitFor();
    await notice.getByRole("button", { name: "Done" }).click();
    await poll(() => new URL(page.url()).search).toBe("");
    await openBilling(page);
    await poll(() => available(page).innerText()).toBe("$87.50 available");
    expect((await world.requests("topupBalance")).map((r) => r.body)).toEqual([{ amount_usd: "50" }]);
  });

  it("Cancel on the hosted page comes back without a notice", async () => {
    const page = await signedIn();
    await openBilling(page);
    await section(page, "Balance").getByRole("button", { name: "Add balance" }).click();
    await page.getByRole("dialog", { name: "Add balance" }).getByRole("button", { name: "Continue to checkout" }).click();
    await page.waitForURL(/\/__billing\/pay\?session=cs_/);
    await page.getByRole("button", { name: "Cancel" }).click();
    await page.waitForURL((url) => url.origin === world.site.url);
    await page.locator("[data-home]").waitFor();
    await page.waitForTimeout(500);
    expect(await page.getByRole("dialog", { name: "Balance added" }).count()).toBe(0);
  });

  it.each([
    ["a script address", "javascript:document.title='owned'"],
    ["plain http across the network", "http://checkout.example.com/pay"],
    ["no address", undefined],
  ])("%s: the failure toast, and the page stays", async (_name, url) => {
    await fail200("topupBalance", url === undefined ? {} : { url });
    const page = await signedIn();
    await openBilling(page);
    const start = page.url();
    await section(page, "Balance").getByRole("button", { name: "Add balance" }).click();
    const dialog = page.getByRole("dialog", { name: "Add balance" });
    await dialog.getByRole("button", { name: "Continue to checkout" }).click();
    await poll(() => toast(page).innerText()).toBe("Could not start checkout. Please try again.");
    expect(page.url()).toBe(start);
    expect(await page.title()).not.toBe("owned");
    await poll(() => dialog.getByRole("button", { name: "Continue to checkout" }).isEnabled()).toBe(true);
  });

  it("a refused top-up (400) shows the failure toast", async () => {
    await world.control("POST", "/__control/fail", { operation: "topupBalance", status: 400, times: 1 });
    const page = await signedIn();
    await openBilling(page);
    await section(page, "Balance").getByRole("button", { name: "Add balance" }).click();
    await page.getByRole("dialog", { name: "Add balance" }).getByRole("button", { name: "Continue to checkout" }).click();
    await poll(() => toast(page).innerText()).toBe("Could not start checkout. Please try again.");
  });

  it("a balance pushed by the service shows without a reload", async () => {
    const page = await signedIn();
    await openBilling(page);
    await poll(() => available(page).innerText()).toBe("$37.50 available");
    await world.control("POST", "/__control/billing", { balance_usd: 100, credit: { granted_usd: 20, left_usd: 0 } });
    await poll(() => available(page).innerText()).toBe("$100.00 available");
    await section(page, "Balance").getByText(/^Included credit is used up, so calls are now spending what you added\. It comes back on \w{3} 1\.$/).waitFor();
  });
});

describe("the plan chooser", () => {
  it("cards, enterprise entry and comparison; switching to yearly billing with a held preview", async () => {
    const page = await signedIn();
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.getByRole("button", { name: /^Yearly/ }).getByText("Save 25%").waitFor();
    const pro = chooser.locator("[data-plan-card=plan_pro]");
    await pro.getByText("Current plan").waitFor();
    expect(await pro.getAttribute("data-highlighted")).toBe("true");
    await chooser.locator("[data-plan-card=plan_starter]").getByRole("button", { name: "Downgrade" }).waitFor();
    await chooser.locator("[data-plan-card=plan_business]").getByRole("button", { name: "Upgrade" }).waitFor();
    expect(await chooser.locator("[data-plan-card=plan_pro_plus]").getByRole("button", { name: "Unavailable" }).isDisabled()).toBe(true);
    await chooser.getByRole("region", { name: "Enterprise" }).getByRole("button", { name: "Talk to sales" }).waitFor();
    await chooser.getByRole("table", { name: "Compare plans" }).getByRole("img", { name: "Included" }).first().waitFor();
    await shot(page, SHOTS, "chooser-monthly-light");
    await chooser.getByRole("button", { name: /^Yearly/ }).click();
    await pro.getByText("Most popular").waitFor();
    expect(await pro.getAttribute("data-highlighted")).toBeNull();
    await expect(pro.innerText()).resolves.toMatch(/\$49\s+per month · 3 users included\s+Billed annually at \$588 · \$15 per extra user/);
    await shot(page, SHOTS, "chooser-yearly-light");

    await world.control("POST", "/__control/hold", { operation: "previewPlan", times: 1 });
    await pro.getByRole("button", { name: "Switch to yearly" }).click();
    const confirm = page.getByRole("dialog", { name: "Switch to yearly billing?" });
    await confirm.getByText("Pro · yearly — $588 / year").waitFor();
    await confirm.locator("[data-confirm-body=loading]").waitFor();
    await shot(page, SHOTS, "confirm-loading-light");
    await world.control("POST", "/__control/release", {});
    await confirm.getByText("You'll be charged $46.20 today").waitFor();
    await shot(page, SHOTS, "confirm-charge-light");
    const reads = (await world.requests("overview")).length;
    await confirm.getByRole("button", { name: "Confirm switch" }).click();
    await poll(() => toast(page).innerText()).toBe("Plan changed");
    await chooser.waitFor({ state: "hidden" });
    await poll(async () => (await world.requests("overview")).length).toBeGreaterThan(reads);
    await section(page, "Plan").getByText("Yearly").waitFor();
    expect((await world.requests("changePlan")).map((r) => r.body)).toEqual([{ plan_id: "plan_pro", interval: "year" }]);
  });

  it.each([
    ["plan_starter", "Downgrade", "Switch to Starter?", "$12.50 is credited to your account"],
    ["plan_business", "Upgrade", "Switch to Business?", "Nothing to pay today"],
  ])("%s: its priced confirmation", async (id, label, title, headline) => {
    const page = await signedIn({ dark: true });
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.locator(`[data-plan-card=${id}]`).getByRole("button", { name: label }).click();
    const confirm = page.getByRole("dialog", { name: title });
    await confirm.getByText(headline).waitFor();
    await shot(page, SHOTS, `confirm-${id}-dark`);
    await confirm.getByRole("button", { name: "Cancel" }).click();
    await confirm.waitFor({ state: "hidden" });
    await chooser.getByRole("heading", { name: "Adjust your plan" }).waitFor();
  });

  it("a failed preview says so and does not block the switch", async () => {
    await world.control("POST", "/__control/fail", { operation: "previewPlan", status: 500, times: 1 });
    const page = await signedIn();
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.locator("[data-plan-card=plan_business]").getByRole("button", { name: "Upgrade" }).click();
    const confirm = page.getByRole("dialog", { name: "Switch to Business?" });
    await confirm.getByText("We couldn't price this change up front. You can still switch — the difference is charged to your card.").waitFor();
    await shot(page, SHOTS, "confirm-failed-light");
    expect(await confirm.getByRole("button", { name: "Confirm switch" }).isEnabled()).toBe(true);
  });

  it("without a plan: checkout with no address says the change failed and nothing else", async () => {
    await world.control("POST", "/__control/billing", { plan: "none" });
    await fail200("checkout", {});
    const page = await signedIn();
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.locator("[data-plan-card=plan_pro]").getByRole("button", { name: "Start with Pro" }).click();
    const confirm = page.getByRole("dialog", { name: "Switch to Pro?" });
    await confirm.getByText("We'll take you to Stripe to enter your card and start the subscription.").waitFor();
    await shot(page, SHOTS, "confirm-checkout-light");
    await confirm.getByRole("button", { name: "Continue to checkout" }).click();
    await poll(() => toast(page).innerText()).toBe("Could not change plan");
    expect(await page.getByText("Plan changed").count()).toBe(0);
    await confirm.waitFor();
  });

  it("without a plan: checkout on the hosted page starts the plan", async () => {
    await world.control("POST", "/__control/billing", { plan: "none", card: false });
    const page = await signedIn();
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.locator("[data-plan-card=plan_starter]").getByRole("button", { name: "Start with Starter" }).click();
    await page.getByRole("dialog", { name: "Switch to Starter?" }).getByRole("button", { name: "Continue to checkout" }).click();
    await page.waitForURL(/\/__billing\/pay\?session=cs_/);
    await page.getByText("Start Starter, billed monthly").waitFor();
    await page.getByRole("button", { name: "Pay" }).click();
    await page.waitForURL((url) => url.origin === world.site.url);
    await openBilling(page);
    await section(page, "Plan").getByText("Starter", { exact: true }).waitFor();
    await section(page, "Payment").getByText("Visa **** 4242").waitFor();
  });

  it("a refused change shows the service's message", async () => {
    await world.control("POST", "/__control/fail", { operation: "changePlan", status: 400, body: { success: false, errors: [{ code: "x", title: "Seats over the plan's limit", detail: "Seats over the plan's limit" }] }, times: 1 });
    const page = await signedIn();
    await openBilling(page);
    const chooser = await openChooser(page);
    await chooser.locator("[data-plan-card=plan_starter]").getByRole("button", { name: "Downgrade" }).click();
    await page.getByRole("dialog", { name: "Switch to Starter?" }).getByRole("button", { name: "Confirm switch" }).click();
    await poll(() => toast(page).innerText()).toBe("Seats over the plan's limit");
  });
});

describe("the card page", () => {
  it("Update goes to the hosted card page; a refused address stays with the failure toast", async () => {
    const page = await signedIn();
    await openBilling(page);
    await fail200("paymentMethod", { url: "javascript:alert(1)" });
    await section(page, "Payment").getByRole("button", { name: "Update" }).click();
    await poll(() => toast(page).innerText()).toBe("Could not open card settings. Please try again.");
    await section(page, "Payment").getByRole("button", { name: "Update" }).click();
    await page.waitForURL(/\/__billing\/pay\?session=cs_/);
    await page.getByText("Save a card for your subscription").waitFor();
  });
});

describe("the return page for mobile top-ups", () => {
  it.each([
    ["made", "?balance_added=25.00&checkout=cs_test_1", "Payment received", "$25.00 is being added to your balance.", "quillmere://billing?balance_added=25.00&checkout=cs_test_1"],
    ["cancelled", "?balance_added=25&checkout=cs_test_1", "Checkout cancelled", "Nothing was charged.", "quillmere://billing"],
  ])("%s, scripts on", async (name, search, heading, text, target) => {
    for (const scheme of ["light", "dark"] as const) {
      const ctx = await world.browser.newContext({ colorScheme: scheme, viewport: { width: 420, height: 640 } });
      try {
        const page = await ctx.newPage();
        // The app's own scheme goes nowhere in a test browser: the page stays once its script ran.
        await page.goto(`${world.site.url}/app-return.html${search}`, { waitUntil: "commit" });
        await page.getByRole("heading", { name: heading }).waitFor();
        await page.getByText(text, { exact: true }).waitFor();
        expect(await page.getByRole("link", { name: "Return to Quillmere" }).getAttribute("href")).toBe(target);
        expect(await page.title()).toBe("Back to Quillmere");
        await shot(page, SHOTS, `return-${name}-${scheme}`);
      } finally {
        await ctx.close();
      }
    }
  });

  it("scripts off: neither outcome is claimed", async () => {
    const ctx = await world.browser.newContext({ javaScriptEnabled: false, viewport: { width: 420, height: 640 } });
    try {
      const page = await ctx.newPage();
      await page.goto(`${world.site.url}/app-return.html?balance_added=25&checkout=cs_test_1`);
      await page.getByRole("heading", { name: "Back to Quillmere" }).waitFor();
      expect(await page.getByText(/Payment received|Checkout cancelled/).count()).toBe(0);
      expect(await page.getByRole("link", { name: "Return to Quillmere" }).getAttribute("href")).toBe("quillmere://billing");
      await shot(page, SHOTS, "return-no-script-light");
    } finally {
      await ctx.close();
    }
  });
});
