// The personal settings tabs in Chromium against the stand-in: a photo cut
// and scaled from a large picture, a file that is no image, which devices
// ring, pausing calls, the sessions list with a remote sign-out, and
// screenshots of each in light and dark.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it, vi } from "vitest";
import { openSettingsTab, toast } from "../support/locators";
import { shot } from "../support/standIn";
import { pollWithin, useStandInWorld } from "../support/world";

const SHOTS = resolve("out/e2e-account");
const poll = pollWithin(15_000);
vi.setConfig({ testTimeout: 180_000 });
const { world, signedIn } = useStandInWorld({ signedIn: { width: 1440, height: 900 } });

async function openTab(page: Page, tab: string) {
  await page.locator("[data-home]").waitFor();
  await openSettingsTab(page, tab);
}


describe("Account", () => {
  it("cuts a rotated, zoomed 4000×3000 photo to at most 512 px and under 1 MB", async () => {
    const page = await signedIn();
    await openTab(page, "Account");
    await page.getByRole("button", { name: "Upload profile photo" }).waitFor();
    await shot(page, SHOTS, "account-light");
    // A phone-sized JPEG made in the page, handed to the picker.
    await page.evaluate(async () => {
      const canvas = document.createElement("canvas");
      canvas.width = 4000;
      canvas.height = 3000;
      const ctx = canvas.getContext("2d")!;
      const gradient = ctx.createLinearGradient(0, 0, 4000, 3000);
      gradient.addColorStop(0, "#0a6");
      gradient.addColorStop(1, "#a06");
      ctx.fillStyle = gradient;
      ctx.fillRect(0, 0, 4000, 3000);
      for (let i = 0; i < 4000; i += 7) {
        ctx.fillStyle = `hsl(${i % 360} 80% 50%)`;
        ctx.fillRect(i, (i * 13) % 3000, 5, 5);
      }
      const blob = await new Promise<Blob>((done) => canvas.toBlob((b) => done(b!), "image/jpeg", 0.95));
      const input = document.querySelector<HTMLInputElement>("[data-photo-picker]")!;
      const files = new DataTransfer();
      files.items.add(new File([blob], "phone.jpg", { type: "image/jpeg" }));
      input.files = files.files;
      input.dispatchEvent(new Event("change", { bubbles: true }));
    });
    const panel = page.getByRole("dialog", { name: "Upload profile photo" });
    await panel.waitFor();
    await panel.getByRole("button", { name: "Rotate clockwise" }).click();
    await panel.getByRole("button", { name: "Zoom in" }).click();
    await shot(page, SHOTS, "account-crop-light");
    await panel.getByRole("button", { name: "Save" }).click();
    await poll(() => toast(page).textContent()).toBe("Profile photo updated");
    await panel.waitFor({ state: "detached" });
    const sent = (await world.requests("handler1")).map((r) => r.body).find((b) => "profile_photo" in b);
    expect(sent).toBeTruthy();
    // The avatar shows the photo that was sent; it is decoded in the page to read its size.
    const url = (await page.getByRole("button", { name: "Change profile photo" }).locator("img").getAttribute("src"))!;
    expect(url.startsWith("data:image/png;base64,")).toBe(true);
    expect(url.length).toBeLessThan(1_000_000);
    const size = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, url);
    expect(Math.max(...size)).toBeLessThanOrEqual(512);
    expect(size[0]).toBe(size[1]);
  });

  it("releases the picked image once it is saved or cancelled", async () => {
    const page = await signedIn();
    await openTab(page, "Account");
    await page.getByRole("button", { name: "Upload profile photo" }).waitFor();
    await page.evaluate(() => {
      const seen: { made: string[]; freed: string[] } = { made: [], freed: [] };
      (window as unknown as { objectUrls: typeof seen }).objectUrls = seen;
      const create = URL.createObjectURL.bind(URL);
      const revoke = URL.revokeObjectURL.bind(URL);
      URL.createObjectURL = (o: Blob | MediaSource) => {
        const url = create(o);
        seen.made.push(url);
        return url;
      };
      URL.revokeObjectURL = (url: string) => {
        seen.freed.push(url);
        revoke(url);
      };
    });
    const pickPhoto = () =>
      page.evaluate(async () => {
        const canvas = document.createElement("canvas");
        canvas.width = canvas.height = 64;
        canvas.getContext("2d")!.fillRect(0, 0, 32, 32);
        const blob = await new Promise<Blob>((done) => canvas.toBlob((b) => done(b!), "image/png"));
        const input = document.querySelector<HTMLInputElement>("[data-photo-picker]")!;
        const files = new DataTransfer();
        files.items.add(new File([blob], "small.png", { type: "image/png" }));
        input.files = files.files;
        input.dispatchEvent(new Event("change", { bubbles: true }));
      });
    const urls = () => page.evaluate(() => (window as unknown as { objectUrls: { made: string[]; freed: string[] } }).objectUrls);
    const panel = page.getByRole("dialog", { name: "Upload profile photo" });
    await pickPhoto();
    await panel.getByRole("button", { name: "Save" }).click();
    await panel.waitFor({ state: "detached" });
    await poll(async () => {
      const { made, freed } = await urls();
      return made.length === 1 && freed.includes(made[0]!);
    }).toBe(true);
    await pickPhoto();
    await panel.getByRole("button", { name: "Save" }).waitFor();
    await panel.getByRole("button", { name: "Close" }).click();
    await panel.waitFor({ state: "detached" });
    await poll(async () => {
      const { made, freed } = await urls();
      return made.length === 2 && made.every((u) => freed.includes(u));
    }).toBe(true);
  });

  it("a text file named .png gives the error and keeps the avatar", async () => {
    const page = await signedIn();
    await openTab(page, "Account");
    await page.locator("[data-photo-picker]").setInputFiles({ name: "notes.png", mimeType: "image/png", buffer: Buffer.from("just some text") });
    await poll(() => toast(page).textContent()).toBe("Couldn't process that image. Please try another.");
    expect(await page.getByRole("dialog", { name: "Upload profile photo" }).count()).toBe(0);
    expect((await world.requests("handler1")).filter((r) => "profile_photo" in r.body)).toHaveLength(0);
    await expect(page.getByRole("button", { name: "Upload profile photo" }).count()).resolves.toBe(1);
  });

  it("saves a name only when it changed and is not blank", async () => {
    const page = await signedIn();
    await openTab(page, "Account");
    const name = page.getByRole("textbox", { name: "Name" });
    await poll(() => name.inputValue()).toBe("Demo User");
    await name.fill("   ");
    expect(await page.getByRole("button", { name: "save" }).count()).toBe(0);
    await name.fill("Dee Mo");
    await page.getByRole("button", { name: "save" }).click();
    await poll(() => toast(page).textContent()).toBe("Name updated");
    expect((await world.requests("handler1")).at(-1)?.body).toEqual({ full_name: "Dee Mo" });
    await page.getByRole("textbox", { name: "Email" }).fill("demo@quillmere");
    expect(await page.getByRole("button", { name: "save" }).count()).toBe(0);
  });
});

/** The page has acknowledged its first history sync. The first sync carries
 * the profile as it was when the page asked, so a switch pressed before it
 * lands would be turned back by it. */
const syncAcks = async () => ((await world.control("GET", "/__control/ws/frames")).frames as Array<{ frame: { type?: string } }>).filter((f) => f.frame.type === "history_sync_ack").length;
async function firstSyncApplied(before: number) {
  await poll(syncAcks).toBeGreaterThan(before);
}

describe("Preferences", () => {
  it("rings on the devices of the sessions, the last one off says nothing rings, a failure restores the switch", async () => {
    const page = await signedIn();
    await openTab(page, "Preferences");
    await poll(() => page.getByText(/^Ringing on \d devices?$/).textContent()).toBe("Ringing on 3 devices");
    await page.getByRole("button", { name: "change" }).click();
    const popover = page.getByRole("group", { name: "Ring me on" });
    await popover.waitFor();
    expect(await popover.getByText("This device").count()).toBe(1);
    await shot(page, SHOTS, "preferences-ring-devices-light");
    const switches = popover.getByRole("switch");
    expect(await switches.count()).toBe(3);
    // A refused update puts the switch back.
    await world.control("POST", "/__control/fail", { operation: "handler1", status: 500, times: 1 });
    const first = switches.nth(0);
    await first.click();
    await poll(() => toast(page).textContent()).toBe("Internal server error");
    await poll(() => first.getAttribute("aria-checked")).toBe("true");
    for (let i = 0; i < 3; i += 1) {
      await poll(() => switches.nth(i).isEnabled()).toBe(true);
      await switches.nth(i).click();
      await poll(() => switches.nth(i).getAttribute("aria-checked")).toBe("false");
    }
    await page.keyboard.press("Escape");
    await poll(() => page.getByText("Nothing rings: all your devices are off").count()).toBe(1);
    expect(await page.getByText("Turn on at least one to be rung.").count()).toBe(1);
    expect((await world.requests("handler1")).at(-1)?.body.ring_disabled_client_types).toHaveLength(3);
  });

  it("choosing Until end of day twice sends one request", async () => {
    const page = await signedIn();
    await openTab(page, "Preferences");
    const pause = page.getByRole("button", { name: "Pause calls" });
    for (let i = 0; i < 2; i += 1) {
      await pause.click();
      await page.getByRole("menuitem", { name: "Until end of day" }).click();
      await poll(() => pause.textContent()).toContain("Until end of day");
    }
    expect((await world.requests("handler1")).filter((r) => "do_not_disturb_until" in r.body)).toHaveLength(1);
    await shot(page, SHOTS, "preferences-light");
  });

  it("a pause for 2 hours reads Off once it has ended, on the page clock", async () => {
    const page = await signedIn();
    await openTab(page, "Preferences");
    const pause = page.getByRole("button", { name: "Pause calls" });
    await pause.waitFor();
    await page.clock.install();
    await pause.click();
    await page.getByRole("menuitem", { name: "For 2 hours" }).click();
    await poll(() => pause.textContent()).toContain("For 2 hours");
    await page.clock.runFor(2 * 3600_000 + 300);
    await poll(() => pause.textContent()).toContain("Off");
  });

  it("with forwarding off the number is disabled and has no save", async () => {
    const acks = await syncAcks();
    const page = await signedIn();
    await openTab(page, "Preferences");
    await firstSyncApplied(acks);
    const input = page.getByRole("textbox", { name: "Fallback number" });
    await poll(() => input.isDisabled()).toBe(true);
    await page.getByRole("switch", { name: "Enable fallback number" }).click();
    await poll(() => toast(page).textContent()).toBe("Fallback number enabled");
    await poll(() => input.isDisabled()).toBe(false);
    await input.fill("415 555 0199");
    await page.getByRole("button", { name: "save" }).click();
    await poll(() => toast(page).textContent()).toBe("Fallback number updated");
    expect((await world.requests("handler1")).at(-1)?.body).toEqual({ fallback_number: "+14155550199" });
  });

  it("keeps a typed fallback number when the lines arrive later and change its country", async () => {
    const acks = await syncAcks();
    const page = await signedIn();
    await openTab(page, "Preferences");
    await firstSyncApplied(acks);
    await page.getByRole("switch", { name: "Enable fallback number" }).click();
    await poll(() => toast(page).textContent()).toBe("Fallback number enabled");
    const input = page.getByRole("textbox", { name: "Fallback number" });
    await input.fill("415 555 0177");
    // A dozen UK lines arrive: the number's country would now be the UK's.
    const changes = Array.from({ length: 12 }, (_, i) => {
      const id = `pn_late_gb_${i}`;
      return { entity: "phone_number", change_type: "upsert", entity_id: id, payload: { id, team_id: "team_demo", phone_number: `+4420794601${String(50 + i)}`, name: `Late ${i}`, status: true, channel: "voice" } };
    });
    await world.control("POST", "/__control/ws/push", { message: { type: "history_sync_frame", cursor: "late-lines", done: true, has_more: false, reset: false, changes } });
    // Applied once the page has acknowledged the frame.
    await poll(async () => JSON.stringify(await world.control("GET", "/__control/ws/acks")).includes("late-lines")).toBe(true);
    expect(await input.inputValue()).toContain("555");
    await page.getByRole("button", { name: "save" }).click();
    await poll(() => toast(page).textContent()).toBe("Fallback number updated");
    expect((await world.requests("handler1")).at(-1)?.body).toEqual({ fallback_number: "+14155550177" });
  });
});

describe("Sessions", () => {
  it("lists the unexpired sessions and keeps the dialog when the sign-out is refused", async () => {
    const page = await signedIn();
    await openTab(page, "Sessions");
    const rows = page.locator("[role=rowgroup] [role=row]:has([role=cell])");
    await poll(() => rows.count()).toBe(5);
    expect(await page.getByText("Android phone").count()).toBe(0);
    expect(await page.getByRole("row", { name: "Windows app" }).getByText("Version 0.3.61").count()).toBe(1);
    await shot(page, SHOTS, "sessions-light");
    // The current session has no menu; the others do.
    expect(await page.getByRole("button", { name: "Session actions" }).count()).toBe(4);
    await world.control("POST", "/__control/fail", { operation: "revokeSession", status: 404, times: 1 });
    await page.getByRole("row", { name: "Windows app" }).getByRole("button", { name: "Session actions" }).click();
    await page.getByRole("menuitem", { name: "Sign out device" }).click();
    const dialog = page.getByRole("dialog", { name: "Sign out this device" });
    await shot(page, SHOTS, "sessions-confirm-light");
    await dialog.getByRole("button", { name: "Sign out device" }).click();
    await poll(() => toast(page).textContent()).toBe("No such session for this user");
    expect(await dialog.isVisible()).toBe(true);
    await dialog.getByRole("button", { name: "Sign out device" }).click();
    await poll(() => toast(page).textContent()).toBe("Device signed out");
    await dialog.waitFor({ state: "detached" });
    await poll(() => rows.count()).toBe(4);
  });

  it("a device signed out from another leaves at once, without a reload", async () => {
    const other = await signedIn();
    await other.locator("[data-home]").waitFor();
    const page = await signedIn();
    await openTab(page, "Sessions");
    const rows = page.locator("[role=rowgroup] [role=row]:has([role=cell])");
    await poll(() => rows.count()).toBe(6);
    // Newest first: the other browser's session is the first row that is not this device.
    const theirs = rows.filter({ has: page.getByRole("button", { name: "Session actions" }) }).first();
    let reloaded = false;
    other.on("framenavigated", (frame) => {
      if (frame === other.mainFrame() && !frame.url().includes("/login")) reloaded = true;
    });
    await theirs.getByRole("button", { name: "Session actions" }).click();
    await page.getByRole("menuitem", { name: "Sign out device" }).click();
    await page.getByRole("dialog", { name: "Sign out this device" }).getByRole("button", { name: "Sign out device" }).click();
    await poll(() => toast(page).textContent()).toBe("Device signed out");
    // The other browser is told over its socket and goes to sign-in by itself.
    await other.waitForURL("**/login**", { timeout: 20_000 });
    expect(reloaded).toBe(false);
    expect(await page.locator("[data-home]").count()).toBe(1);
  });

  it("dark pictures of the three tabs", async () => {
    const page = await signedIn({ dark: true });
    for (const tab of ["Account", "Preferences", "Sessions"]) {
      await openTab(page, tab);
      await page.waitForTimeout(300);
      await shot(page, SHOTS, `${tab.toLowerCase()}-dark`);
      await page.keyboard.press("Escape");
    }
  });
});
