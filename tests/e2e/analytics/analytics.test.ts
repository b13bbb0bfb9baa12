// The Analytics page in Chromium against the stand-in's 14 months of calls
// and texts: the default cards, a 90-day range by week, the Team card's AI
// row narrowing the filter, customising by pointer and keyboard kept over a
// reload, the fixed layout without the flag and no Messages card without a
// texting line, with screenshots of each.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-analytics");
const poll = pollWithin(30_000);
vi.setConfig({ testTimeout: 180_000 });
const stand = useStandInWorld({
  cleanup: (world) => {
    world.fixtures.answers.runtimeConfigHandler.config.enable_analytics_cards_web = true;
  },
});
const { world } = stand;

async function analytics(options: { dark?: boolean; width?: number } = {}): Promise<Page> {
  const page = await stand.signedIn({ width: options.width ?? 1440, height: 1000, dark: options.dark });
  await page.locator("[data-home]").waitFor();
  await page.getByRole("button", { name: "Analytics", exact: true }).click();
  // The first sync's calls have arrived once the figures count them.
  await poll(async () => Number(await page.locator('[data-figure="Total calls"] dd').first().innerText().catch(() => "0"))).toBeGreaterThan(20);
  return page;
}

const cardIds = (page: Page) => page.locator("[data-card]").evaluateAll((els) => els.map((e) => e.getAttribute("data-card")));
const card = (page: Page, id: string) => page.locator(`[data-card="${id}"]`);

describe("the Analytics page", () => {
  it("shows the figures and the default cards, light and dark", async () => {
    for (const dark of [false, true]) {
      const page = await analytics({ dark });
      expect(await cardIds(page)).toEqual(["team", "calls", "answer_rate", "talk_time", "missed_not_called_back", "by_line", "messages", "busiest_times"]);
      expect(await card(page, "by_line").innerText()).toContain("Removed number");
      const missed = card(page, "missed_not_called_back");
      await page.locator("[data-analytics]").evaluate((el) => el.scrollTo(0, 700));
      await shot(page, SHOTS, `page-middle-${dark ? "dark" : "light"}`);
      await missed.getByText("missed callers nobody has rung back").waitFor();
      // Missed at 10:00 and rung back at 11:00.
      expect(await missed.locator('[data-missed-caller="+15550309001"]').count()).toBe(0);
      await poll(() => card(page, "messages").locator("[data-bar]").count()).toBe(30);
      expect(await card(page, "team").innerText()).toMatch(/AI receptionist[\s\S]*Former teammate|Former teammate[\s\S]*AI receptionist/);
      expect(await card(page, "busiest_times").locator("[data-busiest]").innerText()).toMatch(/^Busiest: \w+day, \d{1,2} (AM|PM) · \d+$/);
      expect(await card(page, "calls").locator("[data-bar]").count()).toBe(30);
      await shot(page, SHOTS, `page-${dark ? "dark" : "light"}`);
      await page.screenshot({ path: `${SHOTS}/page-full-${dark ? "dark" : "light"}.png`, fullPage: true });
      await page.locator("[data-analytics]").evaluate((el) => el.scrollTo(0, 1200));
      await shot(page, SHOTS, `page-lower-${dark ? "dark" : "light"}`);
      await card(page, "busiest_times").scrollIntoViewIfNeeded();
      await card(page, "busiest_times").locator("[role=gridcell][data-shade='6']").first().hover();
      await shot(page, SHOTS, `busiest-hover-${dark ? "dark" : "light"}`);
      await stand.closeContexts();
    }
  });

  it("groups a 90-day custom range by week", async () => {
    const page = await analytics();
    await page.locator("[data-chip]").click();
    await page.getByRole("button", { name: "Date value" }).click();
    await page.getByRole("menuitem", { name: /Custom range/ }).click();
    const picker = page.locator("[data-range-picker]");
    await picker.waitFor();
    const today = new Date();
    const start = new Date(today.getFullYear(), today.getMonth(), today.getDate() - 89);
    const dayName = (d: Date) => new RegExp(`${d.toLocaleDateString("en-US", { month: "long" })} ${d.getDate()}, ${d.getFullYear()}`);
    // Pages back until the start day shows, then forward to today.
    const pick = async (day: Date, step: string) => {
      const cell = picker.getByRole("button", { name: dayName(day) }).first();
      for (let i = 0; i < 8 && !(await cell.isVisible()); i += 1) await picker.getByRole("button", { name: step, exact: true }).first().click();
      await cell.click();
    };
    await pick(start, "Previous");
    await pick(today, "Next");
    await picker.getByRole("button", { name: "Apply" }).click();
    await page.keyboard.press("Escape");
    const weeks = Math.ceil((((start.getDay() + 6) % 7) + 90) / 7);
    await poll(() => card(page, "calls").locator("[data-bar]").count()).toBe(weeks);
    await card(page, "calls").locator("[data-bar]").last().hover();
    await shot(page, SHOTS, "calls-weekly-light");
  });

  it("narrows the filter to the AI receptionist from the Team card's AI row", async () => {
    const page = await analytics();
    await card(page, "team").locator('[data-team-row="ai"]').click();
    await poll(() => card(page, "team").locator("[data-team-row]").evaluateAll((els) => els.map((e) => e.getAttribute("data-team-row")))).toEqual(["ai"]);
    await page.locator("[data-chip]").click();
    await page.getByRole("button", { name: "Answered by value" }).filter({ hasText: "AI receptionist" }).waitFor();
    await shot(page, SHOTS, "filter-ai-light");
  });
});

describe("customising", () => {
  it("moves cards by pointer past 4 px and by keyboard, sizes, adds and removes them, kept over a reload", async () => {
    const page = await analytics();
    await page.getByRole("button", { name: "Customise" }).click();
    await page.getByText("Drag a card by its handle to move it.").waitFor();
    await shot(page, SHOTS, "arranging-light");

    // A 3 px nudge is not a drag.
    const handle = page.getByRole("button", { name: "Move Talk time", exact: true });
    const box = (await handle.boundingBox())!;
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2 + 3, box.y + box.height / 2, { steps: 3 });
    await page.mouse.up();
    expect((await cardIds(page)).indexOf("talk_time")).toBe(3);

    // The lifted card's centre is brought over the Team card's.
    const target = (await card(page, "team").boundingBox())!;
    const own = (await card(page, "talk_time").boundingBox())!;
    const grab = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const offset = { x: grab.x - (own.x + own.width / 2), y: grab.y - (own.y + own.height / 2) };
    await page.mouse.move(grab.x, grab.y);
    await page.mouse.down();
    await page.mouse.move(grab.x + 10, grab.y + 10, { steps: 4 });
    await page.mouse.move(target.x + target.width / 2 + offset.x, target.y + target.height / 2 + offset.y, { steps: 12 });
    // A loaded machine may draw the last moves late: drop once the placeholder stands in Team's place.
    // A loaded machine may draw the last moves late: drop once Team has made way for the lifted card.
    await poll(async () => (await card(page, "team").boundingBox())!.y > target.y + target.height / 4).toBe(true);
    await shot(page, SHOTS, "dragging-light");
    await page.mouse.up();
    await poll(() => cardIds(page)).toEqual(["talk_time", "team", "calls", "answer_rate", "missed_not_called_back", "by_line", "messages", "busiest_times"]);

    // The keyboard: lift, move one place on, drop.
    await page.getByRole("button", { name: "Move Busiest times", exact: true }).focus();
    await page.keyboard.press("Space");
    await card(page, "busiest_times").and(page.locator("[data-dragging]")).waitFor();
    // The card above makes way once the lifted card is over it.
    const makingWay = () => page.evaluate(() => /translate3d\(0px, [1-9]/.test(document.querySelector('[data-card="messages"]')?.getAttribute("style") ?? ""));
    await poll(async () => {
      if (!(await makingWay())) await page.keyboard.press("ArrowUp");
      return makingWay();
    }).toBe(true);
    await page.keyboard.press("Space");
    await poll(async () => (await cardIds(page)).indexOf("busiest_times")).toBeLessThan(7);

    await card(page, "calls").getByRole("radio", { name: "Half" }).or(card(page, "calls").getByRole("button", { name: "Half" })).first().click();
    await poll(() => card(page, "calls").getAttribute("data-width")).toBe("half");
    await page.getByRole("button", { name: "Remove By line" }).click();
    await page.getByRole("button", { name: "Add card" }).click();
    const dialog = page.getByRole("dialog", { name: "Add a card" });
    await dialog.getByRole("button", { name: "Add Channel" }).click();
    await dialog.locator('[data-catalogue-card="channel"]').getByText("✓ Added").waitFor();
    await shot(page, SHOTS, "add-card-light");
    await dialog.getByRole("button", { name: "Done" }).click();
    await page.getByRole("button", { name: "Done" }).click();
    const arranged = await cardIds(page);
    expect(arranged.at(-1)).toBe("channel");
    expect(arranged).not.toContain("by_line");

    await page.reload();
    await page.locator("[data-home]").waitFor();
    await page.getByRole("button", { name: "Analytics", exact: true }).click();
    await poll(() => cardIds(page)).toEqual(arranged);
    expect(await card(page, "calls").getAttribute("data-width")).toBe("half");
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem("analytics-card-layout") ?? "null"))).toMatchObject({ version: 0, state: { layout: expect.arrayContaining([{ id: "calls", width: "half" }]) } });
  });

  it("is not offered without the flag: the fixed layout shows", async () => {
    world.fixtures.answers.runtimeConfigHandler.config.enable_analytics_cards_web = false;
    const page = await analytics();
    await poll(() => cardIds(page)).toEqual(["calls", "answer_rate", "talk_time", "messages", "busiest_times"]);
    expect(await page.getByRole("button", { name: "Customise" }).count()).toBe(0);
  });

  it("has no Messages card, in the grid or on offer, without a line that can text", async () => {
    const page = await analytics();
    await card(page, "messages").waitFor();
    // Every line the team has, the texting ones the compliance seeds add too.
    const byId = new Map([world.fixtures.account.phoneNumber, ...world.fixtures.callFlow.numbers, ...(world.fixtures.phoneNumbers ?? [])].map((n: any) => [n.id, n]));
    const numbers = [...byId.values()];
    await world.control("POST", "/__control/ws/push", {
      message: { type: "history_sync_frame", cursor: "no-texting", done: true, has_more: false, reset: false, changes: numbers.map((n: any) => ({ entity: "phone_number", change_type: "upsert", entity_id: n.id, payload: { ...n, sms_status: "unsupported" } })) },
    });
    await poll(() => card(page, "messages").count()).toBe(0);
    await page.getByRole("button", { name: "Customise" }).click();
    await page.getByRole("button", { name: "Add card" }).click();
    const dialog = page.getByRole("dialog", { name: "Add a card" });
    await dialog.locator('[data-catalogue-card="team"]').waitFor();
    expect(await dialog.locator('[data-catalogue-card="messages"]').count()).toBe(0);
    await shot(page, SHOTS, "add-card-no-texting-light");
  });
});
