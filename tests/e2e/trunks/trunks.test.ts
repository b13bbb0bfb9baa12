// SIP trunks in Chromium against the stand-in: adding IP and digest trunks,
// passwords sent as typed, the switch-off question, a removal the service
// refuses, pasting numbers and a registration the carrier changes.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-trunks");
const poll = pollWithin(15_000);
const stand = useStandInWorld();
const { world } = stand;

async function signedIn(dark = false): Promise<Page> {
  const session = await stand.open({ width: 1440, height: 900, dark });
  return session.page;
}

/** "mod+," → a settings tab. */
async function openTab(page: Page, tab: string) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, tab);
}

/** Answers every confirmation box with `accept`, counting them. */
function confirmations(page: Page, accept: boolean) {
  const asked: string[] = [];
  page.on("dialog", (d) => {
    asked.push(d.message());
    void (accept ? d.accept() : d.dismiss());
  });
  return asked;
}

const dialog = (page: Page, name: string) => page.getByRole("dialog", { name });
const trunksState = async () => (await world.control("GET", "/__control/trunks")) as { trunks: any[]; credentials: Record<string, any>; numbers: any[] };

describe("SIP trunks", () => {
  it("an IP trunk added opens 'Point your carrier here' with its minted name and our address", async () => {
    const page = await signedIn();
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Voice Hub" }).waitFor();
    await shot(page, SHOTS, "list-light");
    await page.getByRole("button", { name: "Add trunk" }).click();
    const add = dialog(page, "Add a SIP trunk");
    await shot(page, SHOTS, "add-ip");
    await add.getByLabel("Name").fill("Carrier Two");
    await add.getByLabel("Send our calls to").fill("sip.carrier-two.test");
    await add.getByRole("button", { name: "Add trunk" }).click();
    const carrier = dialog(page, "Point your carrier here");
    await carrier.waitFor();
    const created = (await trunksState()).trunks.find((t) => t.name === "Carrier Two");
    await poll(() => carrier.getByLabel("Send your calls to").textContent()).toBe(created.minted_host);
    await poll(() => carrier.getByLabel("Allow this address").textContent()).toBe("198.51.100.20");
    await shot(page, SHOTS, "carrier-dialog");
    await carrier.getByRole("button", { name: "Done" }).click();
    await page.getByRole("row", { name: "Carrier Two" }).waitFor();
    expect((await world.requests("listByoTrunks")).length).toBe(1);
  });

  it("a digest trunk's password and a changed one reach the service exactly as typed, and stay nowhere in the page", async () => {
    const page = await signedIn();
    const logged: string[] = [];
    page.on("console", (m) => logged.push(m.text()));
    await openTab(page, "SIP trunks");
    await page.getByRole("button", { name: "Add trunk" }).click();
    const add = dialog(page, "Add a SIP trunk");
    await add.getByRole("button", { name: "Digest auth" }).click();
    await add.getByLabel("Name", { exact: true }).fill("  Desk Carrier ");
    await add.getByLabel("SIP server").fill("sip.desk.test");
    await add.getByLabel("Username").fill("5001");
    const send = add.getByRole("button", { name: "Add trunk" });
    expect(await send.isDisabled()).toBe(true);
    await add.getByLabel("Password").fill(" pa ss ");
    await shot(page, SHOTS, "add-digest");
    await send.click();
    await add.waitFor({ state: "detached" });
    const state = await trunksState();
    const created = state.trunks.find((t) => t.name === "Desk Carrier")!;
    expect(state.credentials[created.id]).toEqual({ auth_username: "5001", auth_password: " pa ss " });
    // No password anywhere in the pages' storage.
    expect(await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }))).not.toContain("pa ss");

    await page.getByRole("row", { name: "Desk Carrier" }).click();
    await page.locator(`[data-trunk-page="${created.id}"]`).waitFor();
    await poll(() => page.locator("[data-registration]").textContent()).toBe("Asking your carrier now");
    await shot(page, SHOTS, "page-digest-registering");
    await page.getByRole("button", { name: "Change" }).click();
    const change = dialog(page, "Change password");
    await change.getByLabel("New password").fill(" new pw ");
    await shot(page, SHOTS, "change-password");
    await change.getByRole("button", { name: "Save and register" }).click();
    await change.waitFor({ state: "detached" });
    expect((await trunksState()).credentials[created.id]).toEqual({ auth_username: "5001", auth_password: " new pw " });
    const kept = await page.evaluate(async () => {
      const out: unknown[] = [{ ...localStorage }, { ...sessionStorage }, history.state];
      for (const info of await indexedDB.databases()) {
        const db = await new Promise<IDBDatabase>((done) => {
          const r = indexedDB.open(info.name!);
          r.onsuccess = () => done(r.result);
        });
        for (const store of Array.from(db.objectStoreNames)) {
          out.push(await new Promise((done) => {
            const r = db.transaction(store).objectStore(store).getAll();
            r.onsuccess = () => done(r.result);
          }));
        }
        db.close();
      }
      return JSON.stringify(out);
    });
    for (const secret of ["pa ss", "new pw"]) {
      expect(kept).not.toContain(secret);
      expect(logged.join("\n")).not.toContain(secret);
    }
  });

  it("switching off asks once and Cancel leaves it on; switching on never asks", async () => {
    const page = await signedIn();
    const asked = confirmations(page, false);
    await openTab(page, "SIP trunks");
    const on = page.getByRole("switch", { name: "Carry calls on Voice Hub" });
    await poll(() => on.getAttribute("aria-checked")).toBe("true");
    await on.click();
    expect(asked).toEqual(['Switch off "Voice Hub"? Calls on it are turned away until you switch it back on.']);
    expect(await on.getAttribute("aria-checked")).toBe("true");
    const off = page.getByRole("switch", { name: "Carry calls on Backup Line" });
    await off.click();
    await poll(() => off.getAttribute("aria-checked")).toBe("true");
    expect(asked).toHaveLength(1);
    expect((await world.requests("setByoTrunkActive")).map((r) => r.body)).toEqual([{ active: true }]);
  });

  it("removing a trunk that still has numbers shows the service's reason and keeps it", async () => {
    const page = await signedIn();
    confirmations(page, true);
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Carrier One" }).getByRole("button", { name: "Trunk actions" }).click();
    await page.getByRole("menuitem", { name: "Remove trunk" }).click();
    await poll(() => toast(page).textContent()).toContain("2 numbers still arrive on this trunk. Release them first.");
    expect(await page.getByRole("row", { name: "Carrier One" }).count()).toBe(1);
  });

  it("a paste: 101 numbers disable adding, 100 are sent, a number on another trunk is listed but not sent", async () => {
    const page = await signedIn();
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Backup Line" }).click();
    await page.locator('[data-trunk-page="trk_off"]').waitFor();
    await page.getByRole("button", { name: "Add numbers" }).click();
    const add = dialog(page, "Add numbers to Backup Line");
    const box = add.getByLabel("Numbers");
    const many = (n: number) => Array.from({ length: n }, (_, i) => `+1 202 555 ${String(i).padStart(4, "0")}`).join("\n");
    await box.fill(many(101));
    const button = add.getByRole("button", { name: "Add 101 numbers" });
    await button.waitFor();
    expect(await button.isDisabled()).toBe(true);
    await add.getByText("That is 101 numbers. Add at most 100 at a time.").waitFor();
    await box.fill(`+1 202 555 0101\nnot a number\n${many(100)}`);
    await add.getByText("Already on Carrier One").waitFor();
    await add.getByText("Not a phone number").waitFor();
    await shot(page, SHOTS, "add-numbers");
    await add.getByRole("button", { name: "Add 100 numbers" }).click();
    await add.waitFor({ state: "detached" });
    const sent = (await world.requests("addTrunkNumbers"))[0]!.body.numbers as string[];
    expect(sent).toHaveLength(100);
    expect(sent).not.toContain("+12025550101");
    // The list draws the rows in view; it counts them all.
    await poll(() => page.getByRole("table", { name: "Numbers on this trunk" }).getAttribute("aria-rowcount")).toBe("101");
    await page.getByRole("row", { name: "(202) 555-0000" }).waitFor();
    await shot(page, SHOTS, "page-numbers");
  });

  it("a registration the carrier changes shows on the open page; a rejected trunk offers Retry", async () => {
    const page = await signedIn();
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Voice Hub" }).click();
    const line = page.locator("[data-registration]");
    await poll(() => line.textContent()).toBe("200 · OK");
    await shot(page, SHOTS, "page-digest-registered");
    await world.control("POST", "/__control/trunks/registration", { id: "trk_digest", registration_status: "rejected", registration_code: 403, registration_detail: "Forbidden" });
    await poll(() => line.textContent()).toBe("403 · Forbidden");
    await shot(page, SHOTS, "page-digest-rejected");
    await page.getByRole("button", { name: "Retry" }).click();
    await poll(() => line.textContent()).toBe("Asking your carrier now");
    expect(await world.requests("retryByoTrunk")).toHaveLength(1);
  });

  it("releasing a trunk's last numbers lets it go, and the page goes back to the list", async () => {
    const page = await signedIn();
    confirmations(page, true);
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Carrier One" }).click();
    for (const n of ["(202) 555-0101", "(202) 555-0102"]) {
      await page.getByRole("button", { name: `${n} actions` }).click();
      await page.getByRole("menuitem", { name: "Release" }).click();
      await page.getByRole("row", { name: n }).waitFor({ state: "detached" });
    }
    await page.getByText("Nothing yet. Your carrier can be pointed at us", { exact: false }).waitFor();
    await page.getByRole("button", { name: "Remove trunk" }).click();
    await page.getByRole("row", { name: "Voice Hub" }).waitFor();
    expect(await page.getByRole("row", { name: "Carrier One" }).count()).toBe(0);
  });

  it("'Edit number' shows the Numbers tab on that number", async () => {
    const page = await signedIn();
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Voice Hub" }).click();
    await page.getByRole("button", { name: /0130 actions$/ }).click();
    await page.getByRole("menuitem", { name: "Edit number" }).click();
    await page.locator("[data-number-page]").waitFor();
    await poll(() => page.getByRole("navigation", { name: "Settings" }).getByRole("button", { name: "Numbers" }).getAttribute("aria-current")).toBeTruthy();
  });

  it("pictures: the IP page, a switched-off and a username-less digest page, dark", async () => {
    const page = await signedIn(true);
    await openTab(page, "SIP trunks");
    await page.getByRole("row", { name: "Voice Hub" }).waitFor();
    await shot(page, SHOTS, "list-dark");
    await page.getByRole("row", { name: "Carrier One" }).click();
    await page.locator('[data-copy-field="Allow this address"]').getByText("198.51.100.20").waitFor();
    await shot(page, SHOTS, "page-ip-dark");
    await page.getByRole("button", { name: "Back" }).click();
    await page.getByRole("row", { name: "Lab Trunk" }).click();
    await page.locator('[data-fact="Username"]').getByText("—").waitFor();
    // Without a username there is nothing to change the password for.
    expect(await page.getByRole("button", { name: "Change" }).count()).toBe(0);
    await shot(page, SHOTS, "page-nouser-dark");
    await page.getByRole("button", { name: "Back" }).click();
    await page.getByRole("row", { name: "Backup Line" }).click();
    await poll(() => page.locator("[data-registration]").textContent()).toBe("Switched off, so we are not registering it");
    await shot(page, SHOTS, "page-off-dark");
  });
});
