// A reload right after a live history-sync frame, in Chromium against the
// stand-in: the local database writes its copy to disk on its own timer, so
// a reload can come before the frame (and its cursor) are on disk. The next
// poll then asks from the older cursor and the frame comes again.
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { useStandInWorld } from "../support/world";

const poll = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 30_000 });
vi.setConfig({ testTimeout: 180_000 });
const { world, signedIn } = useStandInWorld({ signedIn: { width: 1440, height: 900 } });

/** Everything the local database has on disk, as text. */
const storedText = (page: Page) =>
  page.evaluate(
    () =>
      new Promise<string>((done) => {
        const open = indexedDB.open("quillmere_web_v23");
        open.onerror = () => done("");
        open.onsuccess = () => {
          const db = open.result;
          const names = [...db.objectStoreNames];
          if (names.length === 0) return done("");
          const read = db.transaction(names, "readonly").objectStore(names[0]!).getAll();
          read.onsuccess = () => {
            done(read.result.map((row) => JSON.stringify(row)).join("\n"));
            db.close();
          };
          read.onerror = () => done("");
        };
      }),
  );

/** From now on the page's writes to IndexedDB fail, as if the tab went away before its next save. */
const stopSaving = (page: Page) =>
  page.evaluate(() => {
    const open = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (this: IDBDatabase, ...args: Parameters<IDBDatabase["transaction"]>) {
      if (args[1] === "readwrite") throw new DOMException("The tab went away", "InvalidStateError");
      return open.apply(this, args);
    } as IDBDatabase["transaction"];
  });

const contact = { id: "ct_reload", team_id: "team_demo", first_name: "Rosa", last_name: "Reload", phone_numbers: ["+15550100299"], emails: [] };
const frame = (cursor: string, changes: unknown[]) => ({ type: "history_sync_frame", cursor, done: true, has_more: false, reset: false, changes });
const row = (page: Page, name: string) => page.getByTestId("contact-list").getByRole("button", { name: new RegExp(`^${name}`) });

async function contactsPage(): Promise<Page> {
  const page = await signedIn();
  await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
  await row(page, "Ada Lovell").waitFor({ timeout: 60_000 });
  // The first sync's cursor is on disk: a reload resumes from it.
  await poll(() => storedText(page)).toContain("sync_cursor");
  return page;
}

describe("a reload right after a live frame", () => {
  it("keeps the frame when its copy never reached the disk: the next poll gets it again", async () => {
    const page = await contactsPage();
    await stopSaving(page);
    await world.control("POST", "/__control/ws/push", { message: frame("live-1", [{ entity: "contact", change_type: "upsert", entity_id: contact.id, payload: contact }]) });
    await row(page, "Rosa Reload").waitFor({ timeout: 30_000 });
    expect(await storedText(page)).not.toContain("Rosa");

    await page.reload();
    await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
    await row(page, "Rosa Reload").waitFor({ timeout: 30_000 });
    // Acknowledged once before the reload and once after the frame came again.
    await poll(async () => (await world.control("GET", "/__control/ws/acks")).acks.filter((c: string) => c === "live-1").length).toBe(2);
  });

  it("a frame that did reach the disk is not sent again, and later frames still arrive", async () => {
    const page = await contactsPage();
    await world.control("POST", "/__control/ws/push", { message: frame("live-2", [{ entity: "contact", change_type: "upsert", entity_id: contact.id, payload: contact }]) });
    await row(page, "Rosa Reload").waitFor({ timeout: 30_000 });
    await poll(() => storedText(page)).toContain("live-2");
    await page.reload();
    await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
    await row(page, "Rosa Reload").waitFor({ timeout: 30_000 });
    await world.control("POST", "/__control/ws/push", { message: frame("live-3", [{ entity: "contact", change_type: "delete", entity_id: contact.id }]) });
    await poll(() => row(page, "Rosa Reload").count()).toBe(0);
    await page.reload();
    await page.getByRole("button", { name: "Contacts", exact: true }).first().click();
    await row(page, "Ada Lovell").waitFor({ timeout: 60_000 });
    await poll(() => row(page, "Rosa Reload").count()).toBe(0);
    expect((await world.control("GET", "/__control/ws/acks")).acks.filter((c: string) => c === "live-2")).toHaveLength(1);
  });
});
