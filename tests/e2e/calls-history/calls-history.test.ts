// The calls page in Chromium against the stand-in: a pill against a dormant
// rule chip, paging while scrolling, the table at 1500 and 1100 px and the
// stack at 639 px, a member who may not play recordings, and screenshots of
// the table and the stack, light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-calls-history");

const stand = useStandInWorld();
const { world } = stand;

async function openCalls(options: { dark?: boolean; width?: number; height?: number } = {}): Promise<Page> {
  const signed = await stand.open(options);
  const page = signed.page;
  await page.getByRole("group", { name: "Tabs" }).getByRole("button", { name: "Calls", exact: true }).click();
  await page.waitForSelector("[data-calls-page] [data-call-row=call_hist_voicemail]", { timeout: 30_000 });
  return page;
}

const callsPage = (page: Page) => page.locator("[data-calls-page]:visible");
const shownIds = (page: Page) => callsPage(page).locator("[data-call-row]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-call-row")));
const ownIds = async (page: Page) => (await shownIds(page)).filter((id) => id?.startsWith("call_hist_"));
const pill = (page: Page, label: string) => callsPage(page).getByRole("toolbar", { name: "Call filters" }).getByRole("button", { name: label, exact: true });
const chip = (page: Page) => callsPage(page).locator("[data-chip]");

describe("calls page", () => {
  it.each([false, true])("shows the table and the stack (dark: %s)", async (dark) => {
    {
      const page = await openCalls({ dark, width: 1500 });
      await expect.poll(() => callsPage(page).locator("[data-summary-text]").count()).toBeGreaterThan(0);
      await shot(page, SCREENSHOTS, `table-${dark ? "dark" : "light"}`);
      await stand.closeContexts();
      const narrow = await openCalls({ dark, width: 390, height: 780 });
      expect(await callsPage(narrow).locator("[data-calls-list]").getAttribute("data-calls-list")).toBe("stack");
      await shot(narrow, SCREENSHOTS, `stack-${dark ? "dark" : "light"}`);
    }
  }, 180_000);

  it("a pill takes over from the rules, leaving the chip dormant until it is pressed again", async () => {
    const page = await openCalls();
    const missedOnly = ["call_hist_missed", "call_hist_limit"];
    await chip(page).click();
    await page.getByRole("button", { name: "Add filter rule" }).click();
    // The new rule's property menu opens at once; "Status" starts at "is Missed".
    const properties = page.getByRole("dialog", { name: "Filter property" });
    await properties.getByRole("option", { name: "Status" }).click();
    await expect.poll(() => ownIds(page)).toEqual(missedOnly);
    expect(await page.getByRole("button", { name: "Status value" }).textContent()).toBe("Missed");
    await shot(page, SCREENSHOTS, "rules-popover");
    await page.keyboard.press("Escape");
    expect(await chip(page).getAttribute("data-chip")).toBe("selected");
    expect(await pill(page, "All").getAttribute("aria-pressed")).toBe("false");

    await pill(page, "Voicemail").click();
    await expect.poll(() => ownIds(page)).toEqual(["call_hist_voicemail"]);
    expect(await chip(page).getAttribute("data-chip")).toBe("dormant");
    await shot(page, SCREENSHOTS, "dormant-chip");

    await chip(page).click();
    await page.keyboard.press("Escape");
    await expect.poll(() => ownIds(page)).toEqual(missedOnly);
    expect(await chip(page).getAttribute("data-chip")).toBe("selected");
    expect(await pill(page, "Voicemail").getAttribute("aria-pressed")).toBe("false");
  });

  it("loads the next 200 rows while scrolling and pins the day label", async () => {
    await world.control("POST", "/__control/call-log-batch", { count: 450, with: "omar", minutes_ago: 20_000, minutes_apart: 30 });
    const page = await openCalls();
    const list = callsPage(page).locator("[data-calls-list]");
    await expect.poll(() => shownIds(page)).toContain("call_hist_voicemail");
    await list.evaluate((el) => el.scrollTo({ top: 2000 }));
    await expect.poll(() => callsPage(page).locator("[data-pinned-day]").textContent()).toMatch(/\d+ [A-Z][a-z]+/);
    for (let i = 0; i < 40; i++) {
      if ((await shownIds(page)).includes("call_batch_1_449")) break;
      await list.evaluate((el) => el.scrollTo({ top: el.scrollHeight }));
      await page.waitForTimeout(150);
    }
    expect(await shownIds(page)).toContain("call_batch_1_449");
    // A pill change starts again from the top.
    await pill(page, "Missed").click();
    await expect.poll(() => list.evaluate((el) => el.scrollTop)).toBe(0);
    await expect.poll(() => ownIds(page)).toContain("call_hist_missed");
  });

  it.each([
    [1500, "table", true, false],
    [1100, "table", false, true],
    [639, "stack", false, false],
  ])("at %i px shows the %s (summary text: %s, sideways scroll: %s)", async (width, layout, summaryText, sideways) => {
    const page = await openCalls({ width });
    const list = callsPage(page).locator("[data-calls-list]");
    expect(await list.getAttribute("data-calls-list")).toBe(layout);
    if (layout === "table") {
      expect(await callsPage(page).locator("[data-summary-text]").count() > 0).toBe(summaryText);
      expect(await callsPage(page).locator("[data-summary-button]").count() > 0).toBe(!summaryText);
      expect(await list.evaluate((el) => el.scrollWidth > el.clientWidth)).toBe(sideways);
      const header = callsPage(page).locator("[data-table-header] [role=columnheader]");
      expect(await header.allTextContents()).toEqual(["Contact", "Handled by", "Time", "", "Recording", "Summary", ""]);
      if (sideways) await shot(page, SCREENSHOTS, "table-1100");
    }
  });

  it("opens a WhatsApp call only in its own tab, and a call's actions and its conversation", async () => {
    const page = await openCalls();
    expect(await ownIds(page)).not.toContain("call_hist_whatsapp");
    const row = callsPage(page).locator("[data-call-row=call_hist_missed]");
    await row.click();
    expect(await row.getAttribute("data-highlighted")).toBe("true");
    await row.getByRole("button", { name: "Call actions" }).click();
    await page.getByRole("menuitem", { name: "Open in conversation" }).waitFor();
    await page.getByRole("menuitem", { name: /contact/i }).first().waitFor();
    await shot(page, SCREENSHOTS, "call-actions");
    await page.getByRole("menuitem", { name: "Open in conversation" }).click();
    await expect.poll(() => page.getByRole("group", { name: "Tabs" }).getByRole("button", { name: "All", exact: true }).getAttribute("aria-pressed")).toBe("true");

    // The clicked call's panel narrows the home to a drawer sidebar; closing it brings the inboxes back.
    await page.getByRole("button", { name: "Close Call" }).click();
    await page.getByText("Demo on WhatsApp", { exact: true }).click();
    await page.getByRole("group", { name: "Tabs" }).getByRole("button", { name: "Calls", exact: true }).click();
    await page.waitForSelector("[data-calls-page] [data-call-row=call_hist_whatsapp]", { state: "visible" });
    expect(await ownIds(page)).toEqual(["call_hist_whatsapp", "call_hist_whatsapp_missed"]);
  }, 120_000);
});

describe("a member who may not play recordings", () => {
  it("sees no recordings, summaries or their rule properties", async () => {
    const config = world.fixtures.answers.runtimeConfigHandler.config;
    const profile = world.fixtures.profile;
    const before = { roles: config.enable_roles, permissions: profile.permissions };
    config.enable_roles = true;
    profile.permissions = ["view_team_analytics"];
    try {
      const page = await openCalls({ width: 1500 });
      await expect.poll(() => callsPage(page).locator("[data-call-row=call_hist_answered] [data-recording]").count()).toBe(0);
      expect(await callsPage(page).locator("[data-summary-text], [data-summary-button]").count()).toBe(0);
      await chip(page).click();
      await page.getByRole("button", { name: "Add filter rule" }).click();
      const properties = page.getByRole("dialog", { name: "Filter property" });
      await properties.waitFor();
      expect(await properties.getByRole("option").allTextContents()).toEqual(["Date", "Direction", "Status", "Answered by", "Number", "Duration"]);
    } finally {
      config.enable_roles = before.roles;
      profile.permissions = before.permissions;
    }
  });
});
