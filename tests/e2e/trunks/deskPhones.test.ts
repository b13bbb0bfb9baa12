// Desk phones in Chromium against the stand-in: each state, a registration
// that runs out while the page is open (on the page's clock), the editor's
// recipients and the fields it sends.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-desk-phones");
const poll = pollWithin(15_000);
// How often the list judges the phones again while a registration is ahead.
const LIVENESS_TICK_MS = 5000;
const stand = useStandInWorld();
const { world } = stand;

async function openDeskPhones(dark = false, clock = false): Promise<Page> {
  const session = await stand.open({ width: 1440, height: 900, dark });
  const page = session.page;
  await page.locator("[data-home]").waitFor();
  // The list's timers start after this, on the page's clock.
  if (clock) await page.clock.install();
  await openSettingsTab(page, "Desk phones");
  await page.getByRole("row", { name: "Front desk" }).waitFor();
  return page;
}

const stateOf = (page: Page, label: string) => page.getByRole("row", { name: label }).locator("[data-phone-state]");

describe("desk phones", () => {
  it("shows each state, and a registration that runs out turns the phone Offline within 5 s", async () => {
    const page = await openDeskPhones(false, true);
    const states = async () => Promise.all(["Front desk", "Lobby", "Back office", "Conference room"].map((l) => stateOf(page, l).textContent()));
    await poll(states).toEqual(["Online", "Offline", "Disabled", "Not registered yet"]);
    await shot(page, SHOTS, "list-light");
    // From here the page's time moves only when the test moves it. The pause
    // lies far enough ahead that a loaded machine hasn't passed it yet.
    const pausedAt = (await page.evaluate(() => Date.now())) + 5000;
    await page.clock.pauseAt(pausedAt);
    // Three seconds after the paused time.
    await world.control("POST", "/__control/trunks/desk-phone", { id: "sip_lobby", expires_in_ms: pausedAt - Date.now() + 3000 });
    await poll(() => stateOf(page, "Lobby").textContent()).toBe("Online");
    // The list looks again every 5 s, wherever that tick falls: within 5 s of
    // the expiry the phone reads Offline.
    await page.clock.runFor(3000 + LIVENESS_TICK_MS);
    await poll(() => stateOf(page, "Lobby").textContent()).toBe("Offline");
  });

  it("the editor names who is alerted and sends only the switches that were touched", async () => {
    const page = await openDeskPhones();
    await page.getByRole("row", { name: "Lobby" }).click();
    const edit = page.getByRole("dialog", { name: "Edit desk phone" });
    await poll(() => edit.locator('[data-subtitle="Alert when it goes offline"]').textContent()).toBe(
      "If it stops reaching Quillmere, Sam Teammate, Rita Rivera, Omar Okafor, 1 other and you get a push in the mobile app once, and again when it's back.",
    );
    await shot(page, SHOTS, "edit");
    await edit.getByLabel("Name").fill("  Lobby phone ");
    await edit.getByRole("button", { name: "Save changes" }).click();
    await poll(() => toast(page).textContent()).toBe("Desk phone updated");
    await page.getByRole("row", { name: "Lobby phone" }).waitFor();
    await page.getByRole("row", { name: "Lobby phone" }).click();
    await edit.getByRole("switch", { name: "Enabled" }).click();
    await edit.getByRole("button", { name: "Save changes" }).click();
    await edit.waitFor({ state: "detached" });
    const bodies = (await world.requests("updateSipDevice")).map((r) => r.body);
    expect(bodies).toEqual([
      { label: "Lobby phone", phone_number_id: "pn_demo", user_id: null },
      { label: "Lobby phone", phone_number_id: "pn_demo", user_id: null, enabled: false },
    ]);
    await poll(() => stateOf(page, "Lobby phone").textContent()).toBe("Disabled");
  });

  it("the menu enables a phone; a refused alerts read says why", async () => {
    const page = await openDeskPhones(true);
    await page.getByRole("row", { name: "Back office" }).getByRole("button", { name: "Desk phone actions" }).click();
    await page.getByRole("menuitem", { name: "Enable" }).click();
    await poll(() => toast(page).textContent()).toBe("Desk phone enabled");
    await poll(() => stateOf(page, "Back office").textContent()).toBe("Offline");
    await shot(page, SHOTS, "list-dark");
    await world.control("POST", "/__control/trunks/alerts", { status: 403 });
    await page.getByRole("row", { name: "Conference room" }).click();
    const edit = page.getByRole("dialog", { name: "Edit desk phone" });
    await poll(() => edit.locator('[data-subtitle="Alert when it goes offline"]').textContent()).toBe("Forbidden - not an admin or its owner");
    await shot(page, SHOTS, "edit-dark");
  });
});
