// The inbox in Chromium against the stand-in: moving from a row menu and in
// bulk, a refused move, the "Mine" view, a pushed text lifting its row, and
// screenshots of the panes, menus, pick mode and empty states, light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-inbox");

const stand = useStandInWorld();
const { world } = stand;

const pings = async () => ((await world.control("GET", "/__control/ws/frames")).frames as Array<{ frame?: { type?: string } }>).filter((f) => f.frame?.type === "ping").length;

/**
 * Unread counts start at the seen baseline, written once the page knows the
 * service's time (its first timed ping); items before it are read.
 */
async function baselineRecorded(page: Page, before: number) {
  await expect.poll(pings, { timeout: 20_000, interval: 250 }).toBeGreaterThan(before);
  await page.waitForTimeout(300);
}

async function open(options: { dark?: boolean; width?: number; baseline?: boolean } = {}): Promise<Page> {
  const before = await pings();
  const signed = await stand.open(options);
  const page = signed.page;
  await page.waitForSelector("[data-conversation-row=conv_ada]", { timeout: 30_000 });
  if (options.baseline) await baselineRecorded(page, before);
  return page;
}

const list = (page: Page) => page.locator("[data-conversation-list]").first();
const row = (page: Page, id: string) => page.locator(`[data-conversation-row=${id}]`);
const rowIds = (page: Page) => list(page).locator("[data-conversation-row]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-conversation-row")));
// This area's own seeded rows (other areas seed conversations of their own; Ada's is shared).
const inboxRowIds = async (page: Page) => (await rowIds(page)).filter((id) => id === "conv_ada" || id?.startsWith("conv_inbox_"));

async function chip(page: Page, label: string) {
  await page.getByRole("toolbar", { name: "Filters" }).getByRole("button", { name: label, exact: true }).click();
}

async function openRowMenu(page: Page, id: string) {
  await row(page, id).hover();
  await row(page, id).getByRole("button", { name: "Conversation options" }).click();
}

describe("inbox", () => {
  it("moves a conversation from its row menu; the live frame moves the row", async () => {
    const page = await open();
    await chip(page, "Follow up");
    await expect.poll(() => rowIds(page)).toEqual(["conv_inbox_donald"]);
    await chip(page, "Open");
    await openRowMenu(page, "conv_ada");
    await page.getByRole("menuitem", { name: "Move to" }).click();
    await page.getByRole("menuitem", { name: "Follow up" }).click();
    await row(page, "conv_ada").waitFor({ state: "detached" });
    const moves = await world.requests("moveConversations");
    expect(moves.map((m) => m.body)).toEqual([{ conversation_ids: ["conv_ada"], folder_id: "fld_inbox_followup" }]);
    await chip(page, "Follow up");
    await expect.poll(() => rowIds(page)).toEqual(["conv_ada", "conv_inbox_donald"]);
  });

  it("moves picked conversations in bulk and leaves pick mode", async () => {
    const page = await open();
    await chip(page, "Open");
    await page.getByRole("button", { name: "More", exact: true }).click();
    await page.getByRole("menuitem", { name: "Select" }).click();
    await row(page, "conv_ada").getByRole("button", { name: "Ada Lovell" }).click();
    await row(page, "conv_inbox_grace").getByRole("button", { name: "Grace Holloway" }).click({ modifiers: ["Shift"] });
    // The range is every row between the two, other areas' seeded conversations included.
    const openIds = await rowIds(page);
    const picked = openIds.slice(openIds.indexOf("conv_ada"), openIds.indexOf("conv_inbox_grace") + 1);
    expect(picked).toEqual(expect.arrayContaining(["conv_ada", "conv_inbox_alan", "conv_inbox_grace"]));
    await expect.poll(() => page.locator("[data-pick-header]").textContent()).toContain(`${picked.length} selected`);
    await shot(page, SCREENSHOTS, "pick-mode-light");
    await page.locator("[data-pick-header]").getByRole("button", { name: "More" }).click();
    await page.getByRole("menuitem", { name: "Move to" }).click();
    await page.getByRole("menuitem", { name: "Archived" }).click();
    await expect.poll(() => page.locator("[data-pick-header]").count()).toBe(0);
    await expect.poll(() => inboxRowIds(page)).toEqual(["conv_inbox_katherine", "conv_inbox_unknown"]);
    const moves = await world.requests("moveConversations");
    expect(moves.map((m) => m.body)).toEqual([{ conversation_ids: picked, folder_id: "fld_inbox_done" }]);
    await chip(page, "Archived");
    await expect.poll(() => inboxRowIds(page)).toEqual(["conv_ada", "conv_inbox_alan", "conv_inbox_grace", "conv_inbox_barbara"]);
  });

  it("shows the service's detail when a move is refused and leaves the row where it was", async () => {
    const page = await open();
    await world.control("POST", "/__control/fail", { operation: "moveConversations", status: 403, body: { success: false, errors: [{ code: "forbidden", detail: "You cannot move conversations of this number" }] } });
    await openRowMenu(page, "conv_inbox_alan");
    await page.getByRole("menuitem", { name: "Move to" }).click();
    await page.getByRole("menuitem", { name: "Archived" }).click();
    await page.getByText("You cannot move conversations of this number").waitFor();
    await chip(page, "Open");
    await expect.poll(() => rowIds(page)).toContain("conv_inbox_alan");
  });

  it("lists the viewer's conversations in \"Mine\" and assigns from the row menu", async () => {
    const page = await open();
    await chip(page, "Mine");
    await expect.poll(() => inboxRowIds(page)).toEqual(["conv_inbox_katherine"]);
    await chip(page, "All");
    await openRowMenu(page, "conv_ada");
    await page.getByRole("menuitem", { name: "Move to" }).click();
    await page.getByRole("menuitem", { name: "Mine" }).click();
    await expect.poll(async () => (await world.requests("assignConversations")).map((r) => r.body)).toEqual([{ conversation_ids: ["conv_ada"], assignee_id: "usr_demo" }]);
    await chip(page, "Mine");
    await expect.poll(() => inboxRowIds(page)).toEqual(["conv_ada", "conv_inbox_katherine"]);
    await page.getByRole("button", { name: "Assigned to me" }).first().click();
    await expect.poll(() => inboxRowIds(page)).toEqual(["conv_ada", "conv_inbox_katherine", "conv_inbox_wa_tim"]);
  });

  it("lifts a conversation to the top with its unread badge when a text arrives", async () => {
    const page = await open({ baseline: true });
    await chip(page, "All");
    await expect.poll(async () => (await inboxRowIds(page))[0]).toBe("conv_ada");
    await world.control("POST", "/__control/inbound", { kind: "text", from: "+15550100207", body: "Any news?" });
    await expect.poll(async () => (await rowIds(page))[0]).toBe("conv_inbox_donald");
    const donald = row(page, "conv_inbox_donald");
    await expect.poll(() => donald.locator("[data-unread-badge]").textContent()).toBe("1");
    expect(await donald.textContent()).toContain("Any news?");
  });
});

describe("the open conversation's header", () => {
  it("assigns and archives from the thread header; on a narrow screen they sit in More", async () => {
    const page = await open();
    await chip(page, "All");
    await row(page, "conv_inbox_alan").getByRole("button", { name: "Alan Tolland" }).click();
    const header = page.locator("[data-thread-header]");
    await header.getByRole("button", { name: "Assign" }).click();
    await page.getByRole("menuitemradio", { name: /Sam/ }).click();
    await expect.poll(async () => (await world.requests("assignConversation")).map((r) => r.body)).toEqual([{ assignee_id: "usr_sam" }]);
    await header.getByRole("button", { name: /^Assigned to Sam/ }).waitFor();
    await shot(page, SCREENSHOTS, "thread-header-ownership-light");
    await header.getByRole("button", { name: "Archive" }).click();
    await expect.poll(async () => (await world.requests("moveConversation")).map((r) => r.body)).toEqual([{ folder_id: "fld_inbox_done" }]);
    await header.getByRole("button", { name: "Open" }).waitFor();
    await stand.closeContexts();

    const narrow = await open({ width: 390 });
    await row(narrow, "conv_inbox_grace").getByRole("button", { name: "Grace Holloway" }).click();
    await narrow.locator("[data-thread-header]").getByRole("button", { name: "More" }).click();
    await narrow.getByRole("menuitem", { name: "Assigned to" }).waitFor();
    await narrow.getByRole("menuitem", { name: "Archive" }).waitFor();
    await shot(narrow, SCREENSHOTS, "thread-header-more-narrow-light");
  });
});

describe("screenshots", () => {
  for (const dark of [false, true]) {
    const mode = dark ? "dark" : "light";
    it(`panes, row menu and empty states (${mode})`, async () => {
      const page = await open({ dark, baseline: true });
      await chip(page, "All");
      await world.control("POST", "/__control/inbound", { kind: "text", from: "+15550100202", body: "Calling you back in 5 🙂" });
      await expect.poll(async () => (await rowIds(page))[0]).toBe("conv_inbox_alan");
      await shot(page, SCREENSHOTS, `phone-inbox-${mode}`);
      await openRowMenu(page, "conv_inbox_alan");
      await page.getByRole("menuitem", { name: "Move to" }).hover();
      await shot(page, SCREENSHOTS, `row-menu-${mode}`);
      await page.keyboard.press("Escape");
      await page.keyboard.press("Escape");
      await row(page, "conv_ada").getByRole("button", { name: "Ada Lovell" }).click();
      await shot(page, SCREENSHOTS, `selected-${mode}`);
      await chip(page, "Archived");
      await shot(page, SCREENSHOTS, `empty-archived-${mode}`);
      await chip(page, "Mine");
      await chip(page, "Unread");
      await shot(page, SCREENSHOTS, `unread-view-${mode}`);
      // The list's own search, not the sidebar's palette.
      await page.locator("button[aria-label=Search]:not([data-nav])").click();
      await page.getByRole("textbox", { name: "Search" }).fill("zebra");
      await shot(page, SCREENSHOTS, `empty-search-${mode}`);
      await page.getByRole("textbox", { name: "Search" }).press("Escape");
      await chip(page, "All");
      await page.getByRole("button", { name: "Team chat" }).first().click();
      await page.locator("[data-conversation-row=conv_team_sam]").waitFor();
      await shot(page, SCREENSHOTS, `team-${mode}`);
      await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
      await page.locator("[data-conversation-row=conv_inbox_wa_margaret]").waitFor();
      await shot(page, SCREENSHOTS, `whatsapp-${mode}`);
      await page.getByRole("button", { name: "Assigned to me" }).first().click();
      await page.locator("[data-conversation-row=conv_inbox_wa_tim]").waitFor();
      await shot(page, SCREENSHOTS, `assigned-to-me-${mode}`);
    });

    it(`a narrow screen (${mode})`, async () => {
      const page = await open({ dark, width: 390 });
      await shot(page, SCREENSHOTS, `narrow-list-${mode}`);
      await row(page, "conv_inbox_alan").getByRole("button", { name: "Alan Tolland" }).click();
      await page.getByRole("button", { name: "Back" }).waitFor();
      await shot(page, SCREENSHOTS, `narrow-thread-${mode}`);
      await page.getByRole("button", { name: "Back" }).click();
      await row(page, "conv_inbox_alan").waitFor();
    });
  }
});
