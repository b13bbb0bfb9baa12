// Call queues in Chromium against the stand-in: the settings tab and queue
// page, the form's saves, deleting, the sidebar's log-in state and the live
// monitor polled on the page clock, with screenshots of each screen.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";
import { openSignedOut } from "../onboarding/pages";

const SHOTS = resolve("out/e2e-queues");
const poll = pollWithin(20_000);
vi.setConfig({ testTimeout: 180_000 });
const stand = useStandInWorld();
const { world } = stand;

async function signedIn(options: { dark?: boolean } = {}): Promise<Page> {
  const session = await stand.open({ width: 1440, height: 900, ...options });
  await session.page.locator("[data-home]").waitFor();
  return session.page;
}

async function openQueuesTab(page: Page) {
  await openSettingsTab(page, "Call queues");
  await page.getByRole("row", { name: "Sales" }).waitFor();
}

const queueRows = (page: Page) => page.locator("[role=rowgroup] [role=row]:has([role=cell])");
const sidebarRow = (page: Page, id: string) => page.locator(`[data-queue-row="${id}"]`);

/** The stored chunks of the local database's queue table, as text. */
const storedQueueText = (page: Page) =>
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
          read.onsuccess = () => done(read.result.map((row) => JSON.stringify(row)).filter((text) => text.includes("call_queues")).join("\n"));
          read.onerror = () => done("");
        };
      }),
  );

describe("Settings › Call queues", () => {
  it("lists the queues by name, searches, and creates one that arrives from its pushed frame", async () => {
    const page = await signedIn();
    await openQueuesTab(page);
    await poll(() => queueRows(page).evaluateAll((rows) => rows.map((r) => r.getAttribute("aria-label")))).toEqual(["Billing", "Overflow", "Sales", "Support line"]);
    await poll(() => page.getByRole("row", { name: "Support line" }).locator("[data-member-faces]").innerText()).toContain("+2");
    await shot(page, SHOTS, "tab-light");
    await page.getByPlaceholder("Search").fill("SUP");
    await poll(() => queueRows(page).count()).toBe(1);
    await page.getByPlaceholder("Search").fill("zzz");
    await page.getByText("No matching queues").waitFor();
    await page.getByPlaceholder("Search").fill("");

    await page.getByRole("button", { name: "New queue" }).click();
    const create = page.getByRole("button", { name: "Create queue" });
    await create.waitFor();
    expect(await create.isDisabled()).toBe(true);
    await page.getByRole("textbox", { name: "Name" }).fill("   ");
    expect(await create.isDisabled()).toBe(true);
    // The voice row waits for an announcement.
    const voice = page.getByRole("button", { name: "Voice" });
    expect(await voice.evaluate((el) => el.closest("[inert]") !== null)).toBe(true);
    await page.getByRole("switch", { name: "Announce position in line" }).click();
    expect(await voice.evaluate((el) => el.closest("[inert]") !== null)).toBe(false);
    await page.getByRole("textbox", { name: "Name" }).fill(" Night shift ");
    await shot(page, SHOTS, "new-queue-light");
    await create.click();
    await page.getByRole("row", { name: "Night shift" }).waitFor();
    const [made] = await world.requests("createCallQueue");
    expect(made!.body).toEqual({ name: "Night shift", distribution: "longest_idle", ring_seconds: 20, announce_position: true, announce_wait_time: false, wrap_up_seconds: 60, member_user_ids: [] });
  });

  it("shows a stored limit outside the choices as its own entry, and a cleared greeting and wording go as null and stay cleared", async () => {
    const page = await signedIn({ dark: true });
    await openQueuesTab(page);
    await page.getByRole("row", { name: "Support line" }).click();
    await page.getByRole("button", { name: "Open" }).waitFor();
    const maxWait = page.getByRole("button", { name: "Max wait time" });
    expect(await maxWait.innerText()).toBe("25 seconds");
    await maxWait.click();
    expect(await page.getByRole("menuitem").allInnerTexts()).toEqual(["No limit", "25 seconds", "2 minutes", "5 minutes", "10 minutes", "15 minutes"]);
    await page.keyboard.press("Escape");
    await shot(page, SHOTS, "queue-page-dark");
    await page.getByRole("button", { name: "Manage members" }).click();
    await page.getByRole("dialog", { name: "Members" }).waitFor();
    await shot(page, SHOTS, "members-dialog-dark");
    await page.getByRole("button", { name: "Done" }).click();

    await page.getByRole("button", { name: "Greeting options" }).click();
    await page.getByRole("button", { name: "Unset", exact: true }).click();
    await page.getByRole("textbox", { name: "Position wording" }).fill("");
    await page.getByRole("button", { name: "Save", exact: true }).click();
    await page.getByRole("row", { name: "Support line" }).waitFor();
    const [saved] = await world.requests("updateCallQueue");
    expect(saved!.body).toMatchObject({ greeting_sound_id: null, position_template: null, wait_template: "About {minutes} minutes to go.", max_wait_seconds: 25, max_size: 10 });

    // The pushed record is on disk (the local database writes on its own timer) before the reload.
    await poll(() => storedQueueText(page)).toMatch(/cq_support/);
    await poll(() => storedQueueText(page)).not.toContain("You are caller {place}.");
    await page.reload();
    await page.locator("[data-home]").waitFor();
    await openQueuesTab(page);
    await page.getByRole("row", { name: "Support line" }).click();
    await page.getByRole("button", { name: "Add greeting" }).waitFor();
    expect(await page.getByRole("textbox", { name: "Position wording" }).inputValue()).toBe("");
  });

  it("deletes after the browser's confirmation, and keeps the queue when it is dismissed", async () => {
    const page = await signedIn();
    await openQueuesTab(page);
    const asked: string[] = [];
    let answer = false;
    page.on("dialog", (d) => {
      asked.push(d.message());
      void (answer ? d.accept() : d.dismiss());
    });
    const remove = async () => {
      await page.getByRole("row", { name: "Overflow" }).getByRole("button", { name: "Queue actions" }).click();
      await page.getByRole("menuitem", { name: "Delete" }).click();
    };
    await remove();
    await poll(() => asked.length).toBe(1);
    expect(asked[0]).toBe('Delete "Overflow"? This can\'t be undone.');
    expect(await world.requests("deleteCallQueue")).toEqual([]);
    answer = true;
    await remove();
    await poll(() => toast(page).innerText()).toBe("Queue deleted");
    await poll(() => page.getByRole("row", { name: "Overflow" }).count()).toBe(0);
  });
});

describe("the sidebar's queues", () => {
  it("logs out for an hour (named in the tooltip), back in, and shows a refusal", async () => {
    const page = await signedIn();
    await sidebarRow(page, "cq_sales").waitFor();
    expect(await sidebarRow(page, "cq_billing").innerText()).toContain("Watch Billing");
    await sidebarRow(page, "cq_sales").click();
    await shot(page, SHOTS, "sidebar-menu-light");
    await page.getByRole("menuitem", { name: "Log out for 1 hour" }).click();
    await poll(() => sidebarRow(page, "cq_sales").locator("[data-duty]").getAttribute("data-duty")).toBe("off");
    const [out] = await world.requests("logoutOfCallQueue");
    expect(Date.parse(out!.body.logged_out_until) - Date.now()).toBeGreaterThan(3_500_000);
    await sidebarRow(page, "cq_sales").locator("[data-duty]").hover();
    await page.getByText(/^Logged out until \d{1,2}:\d{2}/).waitFor();
    await shot(page, SHOTS, "sidebar-logged-out-light");
    await sidebarRow(page, "cq_sales").click();
    await page.getByRole("menuitem", { name: "Log in" }).click();
    await poll(() => sidebarRow(page, "cq_sales").locator("[data-duty]").getAttribute("data-duty")).toBe("on");

    await world.control("POST", "/__control/fail", { operation: "logoutOfCallQueue", status: 403, message: "Forbidden - not a member" });
    await sidebarRow(page, "cq_sales").click();
    await page.getByRole("menuitem", { name: "Log out until I log back in" }).click();
    await page.getByRole("alert").filter({ hasText: "Forbidden - not a member" }).or(page.getByRole("status").filter({ hasText: "Forbidden - not a member" })).first().waitFor();
    expect(await sidebarRow(page, "cq_sales").locator("[data-duty]").getAttribute("data-duty")).toBe("on");
  });

  it("shows no section to a member who belongs to no queue", async () => {
    const { page } = stand.adopt(await openSignedOut(world, "/login"));
    const submit = page.getByRole("button", { name: "Sign in", exact: true });
    await page.getByLabel("Email").fill("ada.member@quillmere.test");
    await page.getByLabel("Password").fill("member-password");
    await poll(() => submit.isEnabled()).toBe(true);
    await submit.click();
    await page.locator("[data-home]").waitFor({ timeout: 60_000 });
    // A queue of the team's that she is not in reaches her page.
    const queue = { id: "cq_not_hers", team_id: "team_demo", name: "Not hers", emoji: "📞", distribution: "ring_all", ring_seconds: 20, announce_position: false, announce_wait_time: false, wrap_up_seconds: 0, member_user_ids: ["usr_demo"], agents: [] };
    const frame = { type: "history_sync_frame", cursor: "queue-live-1", done: true, has_more: false, reset: false, changes: [{ entity: "call_queue", change_type: "upsert", entity_id: queue.id, payload: queue }] };
    await page.locator('[data-section="team"]').waitFor();
    await world.control("POST", "/__control/ws/push", { message: frame });
    await poll(async () => (await world.control("GET", "/__control/ws/acks")).acks).toContain("queue-live-1");
    await poll(() => storedQueueText(page)).toContain("cq_not_hers");
    expect(await page.locator('[data-section="call_queues"]').count()).toBe(0);
  });
});

describe("the live monitor", () => {
  it("polls every 5 s on the page clock, keeps the last data when a poll fails, and shows the last 30 days", async () => {
    const page = await signedIn();
    await page.clock.install();
    await sidebarRow(page, "cq_sales").click();
    await page.getByRole("menuitem", { name: "Open queue" }).click();
    const monitor = page.locator('[data-queue-monitor="cq_sales"]');
    await poll(() => monitor.locator("[data-waiting]").count()).toBe(2);
    await poll(() => monitor.locator('[data-figure="Answer rate"]').innerText()).toContain("75%");
    expect(await monitor.locator('[data-figure="Abandoned"]').innerText()).toContain("25%");
    expect(await monitor.locator('[data-figure="Answered in 20s"]').innerText()).toContain("50%");
    // Every day of the 30-day range is a bar, the days without calls included.
    const bars = monitor.locator('[data-card="queue-calls"] [data-bar]');
    expect(await bars.count()).toBe(31);
    expect(await bars.last().locator("[data-segment]").count()).toBeGreaterThan(0);
    expect(await bars.nth(29).locator("[data-segment]").count()).toBe(0);
    expect(await monitor.locator("[data-agent]").allInnerTexts()).toEqual([expect.stringContaining("Available"), expect.stringContaining("On a call")]);
    await shot(page, SHOTS, "monitor-light");

    await world.control("POST", "/__control/queues/waiting", { queue_id: "cq_sales", from_e164: "+15550100999" });
    expect(await monitor.locator("[data-waiting]").count()).toBe(2);
    await page.clock.runFor(5_100);
    await poll(() => monitor.locator("[data-waiting]").count()).toBe(3);

    await world.control("POST", "/__control/fail", { operation: "getCallQueueLive", status: 500, times: 1 });
    await world.control("POST", "/__control/queues/end", { queue_id: "cq_sales", call_log_id: "cl_q_wait_1" });
    await page.clock.runFor(5_100);
    await poll(async () => (await world.requests("getCallQueueLive")).at(-1)?.status).toBe(500);
    expect(await monitor.locator("[data-waiting]").count()).toBe(3);
    await page.clock.runFor(5_100);
    await poll(() => monitor.locator("[data-waiting]").count()).toBe(2);
    expect((await world.requests("getCallQueueStats")).length).toBe(1);
  });

  it("shows a queue nobody called with no chart and dashes", async () => {
    const page = await signedIn({ dark: true });
    await sidebarRow(page, "cq_overflow").click();
    const monitor = page.locator('[data-queue-monitor="cq_overflow"]');
    await monitor.getByText("No calls have reached this queue yet.").waitFor();
    expect(await monitor.locator('[data-figure="Answer rate"] dd').first().innerText()).toBe("—");
    expect(await monitor.getByText("Nobody is on hold.").count()).toBe(1);
    await shot(page, SHOTS, "monitor-empty-dark");
  });
});
