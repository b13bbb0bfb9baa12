// The activity feed and the "New message" dialog in Chromium against the
// stand-in: a pushed mention is badged, read once it has been seen and opens
// its conversation; a refused "Mark all read" puts the rows back; the dialog
// finds contacts and numbers. Screenshots light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-comments");
const stand = useStandInWorld();
const { world } = stand;

async function open(options: { dark?: boolean } = {}): Promise<Page> {
  const signed = await stand.open(options);
  return signed.page;
}

const badge = (page: Page) => page.locator('[data-nav="activity"] [data-activity-badge]');
const feedRows = (page: Page) => page.locator("[data-notification]");

async function until<T>(read: () => Promise<T>, ok: (value: T) => boolean, ms = 10_000): Promise<T> {
  const end = Date.now() + ms;
  let value = await read();
  while (!ok(value) && Date.now() < end) {
    await new Promise((r) => setTimeout(r, 100));
    value = await read();
  }
  return value;
}

describe("activity feed", () => {
  it("badges a pushed mention, marks it read once seen, and opens its conversation", async () => {
    const page = await open();
    await expect.poll(() => badge(page).textContent(), { timeout: 20_000 }).toBe("3");
    const { notification } = await world.control("POST", "/__control/notify", { type: "mention", data: { snippet: "Can you call Margaret back today?", mentions: [] } });
    await expect.poll(() => badge(page).textContent(), { timeout: 10_000 }).toBe("4");

    await page.locator('[data-nav="activity"]').click();
    const row = page.locator(`[data-notification="${notification.id}"]`);
    await row.waitFor();
    expect(await row.textContent()).toContain("Sam Teammate mentioned you");
    expect(await row.textContent()).toContain("“Can you call Margaret back today?”");
    expect(await row.textContent()).toContain("Margaret Hartwell");
    await shot(page, SCREENSHOTS, "feed-unread-light");

    // Seen for 1200 ms: read locally, confirmed with the service, the badge gone.
    const patched = await until(() => world.requests("updateNotification"), (r) => r.some((x) => x.path.endsWith(notification.id)));
    expect(patched.find((x) => x.path.endsWith(notification.id))?.body).toEqual({ read: true });
    await expect.poll(() => badge(page).count(), { timeout: 10_000 }).toBe(0);
    await expect.poll(() => row.getAttribute("data-unread")).toBeNull();
    // Each row is marked once.
    expect(patched.filter((x) => x.path.endsWith(notification.id))).toHaveLength(1);

    await row.click();
    await expect.poll(() => feedRows(page).count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem("quillmere-active-number"))).toContain("pn_demo");
  });

  it("puts the rows back when the service refuses Mark all read, and dismisses one row", async () => {
    const page = await open();
    await expect.poll(() => badge(page).textContent(), { timeout: 20_000 }).toBe("3");
    // Hold every read so the rows stay unread while the feed is open.
    await world.control("POST", "/__control/hold", { operation: "updateNotification" });
    await world.control("POST", "/__control/fail", { operation: "markAllRead", status: 500, body: { success: false, errors: [{ code: "down", title: "Down", detail: "The service is down" }] } });
    await page.locator('[data-nav="activity"]').click();
    await feedRows(page).first().waitFor();
    await page.getByRole("button", { name: "Mark all read" }).click();
    await page.getByText("The service is down").waitFor();
    await world.control("DELETE", "/__control/rules");
    await world.control("POST", "/__control/release");

    const reply = page.locator('[data-notification="ntf_comments_reply"]');
    await reply.hover();
    await reply.getByRole("button", { name: "Dismiss notification" }).click();
    await expect.poll(() => reply.count()).toBe(0);
    const dismissed = (await world.requests("updateNotification")).filter((r) => r.path.endsWith("ntf_comments_reply"));
    expect(dismissed.map((r) => r.body)).toContainEqual({ read: true, dismissed: true });
  });

  it.each([false, true])("looks right (dark %s)", async (dark) => {
    const page = await open({ dark });
    await expect.poll(() => badge(page).textContent(), { timeout: 20_000 }).toBe("3");
    await shot(page, SCREENSHOTS, `sidebar-badge-${dark ? "dark" : "light"}`);
    await page.locator('[data-nav="activity"]').click();
    await feedRows(page).first().waitFor();
    await page.waitForTimeout(300);
    await shot(page, SCREENSHOTS, `feed-${dark ? "dark" : "light"}`);
  });
});

describe("new message dialog", () => {
  async function openDialog(page: Page) {
    await page.getByRole("button", { name: "Create" }).click();
    await page.getByRole("menuitem", { name: "Message" }).click();
    return page.getByRole("dialog", { name: "New message" });
  }

  it("finds a contact by name and by number, offers an unsaved number and the number pad, and opens the choice", async () => {
    const page = await open();
    await page.locator('[data-nav="activity"]').waitFor({ timeout: 20_000 });
    const dialog = await openDialog(page);
    const search = dialog.getByRole("textbox", { name: "Search teammates, contacts or enter a number" });
    await expect.poll(() => search.evaluate((el) => el === document.activeElement)).toBe(true);
    await dialog.getByText("Message a number", { exact: true }).waitFor();
    await dialog.getByText("Sam Teammate").waitFor();

    await search.fill("marg");
    await dialog.getByText("Margaret Hartwell").waitFor();
    expect(await dialog.getByText("Teammates").count()).toBe(0);

    // A contact's own number, typed another way, shows the contact, not a number row.
    await search.fill("+44 20 7946 0958");
    await dialog.getByText("Tim Brackwell").waitFor();
    expect(await dialog.getByText("Not in your contacts — the thread starts empty").count()).toBe(0);

    await search.fill("+1 415 555 0199");
    await dialog.getByText("Not in your contacts — the thread starts empty").waitFor();

    await search.fill("zzzz");
    await dialog.getByText("No teammates or contacts match “zzzz”.").waitFor();
    await dialog.getByText("Type a full number to message it anyway.").waitFor();

    await search.fill("");
    await dialog.getByText("Message a number", { exact: true }).click();
    const pad = page.getByRole("dialog", { name: "Message a number" });
    for (const key of ["4", "1", "5", "5", "5", "5", "0", "1", "9", "9"]) await pad.getByRole("button", { name: key, exact: true }).click();
    await shot(page, SCREENSHOTS, "number-pad-light");
    await pad.getByRole("button", { name: "Message", exact: true }).click();
    await expect.poll(() => page.getByRole("dialog").count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem("quillmere-active-number"))).toContain("pn_demo");
  });

  it.each([false, true])("looks right (dark %s)", async (dark) => {
    const page = await open({ dark });
    await page.locator('[data-nav="activity"]').waitFor({ timeout: 20_000 });
    const dialog = await openDialog(page);
    await dialog.getByText("Sam Teammate").waitFor();
    await shot(page, SCREENSHOTS, `new-message-${dark ? "dark" : "light"}`);
  });
});
