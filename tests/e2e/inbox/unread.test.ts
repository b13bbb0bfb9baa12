// Unread state in Chromium against the stand-in: items pushed to a WhatsApp,
// teammate and phone conversation badge their rows, opening each thread
// shows "New" before them and clears the badge; a text that reaches the page
// after its thread closed stays unread; a mention stays badged until its
// comment list is opened. Screenshots of each thread with its divider.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-unread");
// Each case signs in and syncs a whole account first; a busy machine needs the room.
vi.setConfig({ testTimeout: 240_000 });
const poll = pollWithin(30_000, 250);

const stand = useStandInWorld();
const { world } = stand;

const pings = async () => ((await world.control("GET", "/__control/ws/frames")).frames as Array<{ frame?: { type?: string } }>).filter((f) => f.frame?.type === "ping").length;

/** Signed in, with the seen baseline written (once the page knows the service's time): items after it can be unread. */
async function open(): Promise<Page> {
  const before = await pings();
  const signed = await stand.open();
  const page = signed.page;
  page.setDefaultTimeout(60_000);
  await page.locator("[data-conversation-row=conv_ada]").waitFor();
  await poll(pings).toBeGreaterThan(before);
  await page.waitForTimeout(300);
  return page;
}

const row = (page: Page, id: string) => page.locator(`[data-conversation-row=${id}]`);
const unreadBadge = (page: Page, id: string) => row(page, id).locator("[data-unread-badge]");
const thread = (page: Page, kind: string, id: string) => page.locator(`[data-thread=${kind}][data-conversation=${id}]`);

/** The ids of the thread's drawn items in order, the divider as "new-divider". */
const itemIds = (page: Page) => page.locator("[data-thread-list] [data-item]").evaluateAll((items) => items.map((i) => i.getAttribute("data-item")));

/** Opens a row's thread and checks that "New" sits right before the entry holding `body`, and the row's badge goes. */
async function openAndSeeNew(page: Page, kind: string, id: string, body: string) {
  await row(page, id).locator("button").first().click();
  const list = thread(page, kind, id).locator("[data-thread-list][data-placed]");
  await list.waitFor();
  const entry = list.locator("[data-item]", { hasText: body }).last();
  await entry.waitFor();
  const entryId = await entry.getAttribute("data-item");
  await poll(async () => {
    const ids = await itemIds(page);
    return ids[ids.indexOf(entryId) - 1];
  }).toBe("new-divider");
  expect(await list.locator("[data-new-divider]").count()).toBe(1);
  await poll(() => unreadBadge(page, id).count()).toBe(0);
}

describe("unread state", () => {
  it("a WhatsApp message badges its row; its thread shows New before it and reads it", async () => {
    const page = await open();
    await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
    await row(page, "conv_wa_open").waitFor();
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: "Is the blue one back in stock?" });
    await poll(() => unreadBadge(page, "conv_wa_open").textContent()).toBe("1");
    await openAndSeeNew(page, "whatsapp", "conv_wa_open", "Is the blue one back in stock?");
    await shot(page, SCREENSHOTS, "whatsapp-new-divider-light");
    // A message arriving while the thread is open and looked at is read at once.
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: "Size M please" });
    await thread(page, "whatsapp", "conv_wa_open").getByText("Size M please").waitFor();
    await page.waitForTimeout(500);
    expect(await unreadBadge(page, "conv_wa_open").count()).toBe(0);
  });

  it.each([300, 1_000, 3_000])("a WhatsApp message and a mention pushed %i ms after the home first opens, before the page knows the service's time, are unread until seen", async (after) => {
    const before = await pings();
    const page = (await stand.open()).page;
    page.setDefaultTimeout(60_000);
    await page.locator("[data-conversation-row=conv_ada]").waitFor();
    await page.getByRole("button", { name: "Demo on WhatsApp" }).first().click();
    await row(page, "conv_wa_open").waitFor();
    await page.waitForTimeout(after);
    // The first timed ping comes seconds later: the baseline is not written yet.
    expect(await pings()).toBe(before);
    await world.control("POST", "/__control/inbound", { kind: "whatsapp", conversation_id: "conv_wa_open", body: `Still open at ${after}?` });
    await world.control("POST", "/__control/comment", { body: `Call her back (${after})`, mentions: [{ user_id: "usr_demo", name: "Demo User" }] });
    await poll(() => unreadBadge(page, "conv_wa_open").textContent()).toBe("1");
    await openAndSeeNew(page, "whatsapp", "conv_wa_open", `Still open at ${after}?`);
    await page.getByRole("button", { name: "Main line" }).first().click();
    await row(page, "conv_comments_margaret").locator("[data-mention-badge]").waitFor();
  });

  it("a teammate's message badges the chat; the chat shows New before it and reads it", async () => {
    const page = await open();
    await page.getByRole("button", { name: "Team chat" }).first().click();
    await row(page, "conv_team_sam").waitFor();
    await world.control("POST", "/__control/inbound", { kind: "chat", conversation_id: "conv_team_sam", body: "Are you free at four?" });
    await poll(() => unreadBadge(page, "conv_team_sam").textContent()).toBe("1");
    await openAndSeeNew(page, "team", "conv_team_sam", "Are you free at four?");
    await shot(page, SCREENSHOTS, "team-new-divider-light");
  });

  it("a phone text badges its row; its thread shows New before it and reads it", async () => {
    const page = await open();
    await world.control("POST", "/__control/inbound", { kind: "text", from: "+15550100202", body: "Call me when you can" });
    await poll(() => unreadBadge(page, "conv_inbox_alan").textContent()).toBe("1");
    await openAndSeeNew(page, "phone", "conv_inbox_alan", "Call me when you can");
    await shot(page, SCREENSHOTS, "phone-new-divider-light");
  });

  it("a text the service took before the thread was read but that reaches the page after it closed stays unread", async () => {
    const page = await open();
    // After the baseline, before the thread is opened.
    const takenAt = new Date().toISOString();
    await page.waitForTimeout(50);
    await row(page, "conv_ada").locator("button").first().click();
    await thread(page, "phone", "conv_ada").locator("[data-thread-list][data-placed]").waitFor();
    await page.waitForTimeout(500);
    await row(page, "conv_inbox_alan").locator("button").first().click();
    await thread(page, "phone", "conv_inbox_alan").waitFor();
    const payload = {
      id: "sms_unread_late",
      phone_number_id: "pn_demo",
      user_id: null,
      sender: "contact",
      direction: "inbound",
      from_e164: "+15550100201",
      to_e164: "+15550100100",
      body: "Sent from the tunnel",
      status: "received",
      created_at: takenAt,
      updated_at: takenAt,
    };
    await world.control("POST", "/__control/ws/push", {
      message: { type: "history_sync_frame", cursor: "unread-late-1", done: true, has_more: false, reset: false, changes: [{ entity: "sms_message", change_type: "upsert", entity_id: payload.id, payload }] },
    });
    await poll(() => unreadBadge(page, "conv_ada").textContent()).toBe("1");
    await shot(page, SCREENSHOTS, "phone-late-text-unread-light");
  });

  it("a mention stays badged while its conversation is open and goes once its comments are opened", async () => {
    const page = await open();
    await world.control("POST", "/__control/comment", { body: "Could you call her back today?", mentions: [{ user_id: "usr_demo", name: "Demo User" }] });
    const mention = row(page, "conv_comments_margaret").locator("[data-mention-badge]");
    await mention.waitFor();
    await row(page, "conv_comments_margaret").locator("button").first().click();
    const margaret = thread(page, "phone", "conv_comments_margaret");
    await margaret.locator("[data-thread-list][data-placed]").waitFor();
    await page.waitForTimeout(500);
    expect(await mention.count()).toBe(1);
    await margaret.locator("button", { hasText: "2 comments" }).click();
    await page.locator("[data-comment-list]").getByText("Could you call her back today?").waitFor();
    await poll(() => mention.count()).toBe(0);
    await shot(page, SCREENSHOTS, "mention-read-light");
  });
});
