// The floating call window in Chromium against the stand-in's call peer:
// rings with each context, collapsing and answering, flinging the window to
// an anchor, a blocked microphone and a refusal for lack of balance.
import { mkdirSync } from "node:fs";
import { chromium, type Browser, type Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { CHROMIUM_CALL_FLAGS, control, openHome, pushRing, standInCall, startCallWorld, stopCallWorld, waitFor, type CallWorld, type HomePage } from "./callHarness";

const OUT = "out/e2e-callwin";
let world: CallWorld;
let home: HomePage | null = null;
const extraPages: HomePage[] = [];

beforeAll(async () => {
  mkdirSync(OUT, { recursive: true });
  world = await startCallWorld();
});

afterAll(async () => {
  await stopCallWorld(world);
});

afterEach(async () => {
  for (const page of [home, ...extraPages.splice(0)]) await page?.context.close();
  home = null;
  await control(world, "reset", {});
});

const callWindow = (page: Page) => page.locator("[data-call-window]");
const shot = (page: Page, name: string) => page.screenshot({ path: `${OUT}/${name}.png` });

/** New call, a number, Call: a placement through the service's socket. */
async function placeCall(page: Page, number: string) {
  await page.getByRole("button", { name: "New call" }).first().click();
  await callWindow(page).getByRole("textbox", { name: "Phone number" }).fill(number);
  await shot(page, "dial-light");
  await callWindow(page).getByRole("button", { name: "Call", exact: true }).click();
}

async function ringWith(kind: string): Promise<string> {
  const { ring_id } = await control(world, "callwin/ring", { kind, external_url: world.service.callNodeUrl });
  return ring_id as string;
}

async function box(page: Page) {
  const rect = await callWindow(page).boundingBox();
  if (!rect) throw new Error("no call window on screen");
  return rect;
}

/** Waits for the frame's 300 ms transitions to settle. */
async function settled(page: Page) {
  let last = "";
  await waitFor("the window to settle", async () => {
    const now = JSON.stringify(await box(page));
    const same = now === last;
    last = now;
    await new Promise((r) => setTimeout(r, 120));
    return same;
  });
}

describe("a ring in the call window", () => {
  it("opens centred; Escape collapses it top-left and compact; Accept answers there", async () => {
    home = await openHome(world, { width: 1280, height: 800 });
    const ringId = await ringWith("aiTransfer");
    const page = home.page;
    await page.getByText("Handed over by your AI receptionist").waitFor();
    expect(await callWindow(page).getAttribute("data-call-window")).toBe("open");
    await settled(page);
    const centred = await box(page);
    expect(Math.round(centred.x + centred.width / 2)).toBe(640);
    await shot(page, "incoming-full-light");

    await page.keyboard.press("Escape");
    await page.locator("[data-incoming=compact]").waitFor();
    await settled(page);
    expect(await box(page)).toMatchObject({ x: 24, y: 24, width: 410, height: 228 });
    await shot(page, "incoming-compact-light");
    // A collapsed window stays: a second Escape changes nothing.
    await page.keyboard.press("Escape");
    expect(await callWindow(page).getAttribute("data-call-window")).toBe("open");

    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
    await waitFor("connected", async () => (await page.locator("[data-call-status]").getAttribute("data-call-status")) === "connected");
    await shot(page, "call-compact-light");
    await page.getByRole("button", { name: "Show keypad" }).click();
    await page.getByRole("group", { name: "Keypad" }).waitFor();
    await settled(page);
    await shot(page, "call-keypad-light");

    await page.getByRole("button", { name: "Hang up" }).click();
    await waitFor("the window closed", async () => (await callWindow(page).getAttribute("data-call-window")) === "closed");
    await waitFor("end_call at the stand-in", async () => (await standInCall(world, ringId))?.ended_by === "page");
  });

  it("a flick of the Move call handle ends on an anchor", async () => {
    home = await openHome(world, { dark: true, width: 1280, height: 800 });
    await pushRing(world);
    const page = home.page;
    await page.getByRole("button", { name: "Accept" }).click();
    await page.getByRole("button", { name: "Move call" }).waitFor();
    await settled(page);
    await shot(page, "call-keypad-dark");
    const handle = await page.getByRole("button", { name: "Move call" }).boundingBox();
    const start = { x: handle!.x + handle!.width / 2, y: handle!.y + handle!.height / 2 };
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    // A quick flick down and to the left: a few moves over a few dozen milliseconds.
    for (let i = 1; i <= 4; i++) {
      await page.mouse.move(start.x - 40 * i, start.y + 25 * i);
      await new Promise((r) => setTimeout(r, 8));
    }
    await page.mouse.up();
    await settled(page);
    const rect = await box(page);
    const xs = [24, Math.max(24, (1280 - rect.width) / 2), Math.max(24, 1280 - rect.width - 24)];
    const ys = [24, Math.max(24, (800 - rect.height) / 2), Math.max(24, 800 - rect.height - 24)];
    expect(xs.some((x) => Math.abs(x - rect.x) < 1)).toBe(true);
    expect(ys.some((y) => Math.abs(y - rect.y) < 1)).toBe(true);
    expect(await callWindow(page).getAttribute("data-floating")).toBe("");
    // Floating: Escape cannot hide the running call.
    await page.keyboard.press("Escape");
    expect(await box(page)).toEqual(rect);
    await shot(page, "call-floating-dark");

    // The page shrinking keeps the window on its anchor.
    await page.setViewportSize({ width: 1000, height: 700 });
    await settled(page);
    const after = await box(page);
    const xs2 = [24, Math.max(24, (1000 - after.width) / 2), Math.max(24, 1000 - after.width - 24)];
    const ys2 = [24, Math.max(24, (700 - after.height) / 2), Math.max(24, 700 - after.height - 24)];
    expect(xs2.indexOf(xs2.find((x) => Math.abs(x - after.x) < 1)!)).toBe(xs.findIndex((x) => Math.abs(x - rect.x) < 1));
    expect(ys2.indexOf(ys2.find((y) => Math.abs(y - after.y) < 1)!)).toBe(ys.findIndex((y) => Math.abs(y - rect.y) < 1));
    await page.getByRole("button", { name: "Hang up" }).click();
  });

  it.each([false, true])("the expanded call's header offers Call options, which open the notes (dark %s)", async (dark) => {
    const mode = dark ? "dark" : "light";
    home = await openHome(world, { dark, width: 1280, height: 800 });
    const ringId = await pushRing(world);
    const page = home.page;
    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
    const view = page.getByRole("region", { name: "Call", exact: true });
    await view.getByRole("button", { name: "Hide keypad" }).waitFor();
    await view.getByRole("button", { name: "Call options" }).click();
    for (const item of ["Mute", "Hold", "Add someone", "Transfer", "Start recording", "Notes", "Audio settings"]) await page.getByRole("menuitem", { name: item, exact: true }).waitFor();
    await settled(page);
    await shot(page, `call-options-expanded-${mode}`);
    await page.getByRole("menuitem", { name: "Notes", exact: true }).click();
    const notes = page.getByRole("region", { name: "Call notes" });
    await notes.waitFor();
    await notes.getByRole("textbox", { name: "Call note" }).click();
    await page.keyboard.type("Wants the annual plan; send the quote by Friday.");
    await page.getByText("Wants the annual plan; send the quote by Friday.").waitFor();
    await shot(page, `notes-${mode}`);
    await notes.getByRole("button", { name: "Back to the call" }).click();
    await notes.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Hang up" }).first().click();
    await waitFor("the window closed", async () => (await callWindow(page).getAttribute("data-call-window")) === "closed");
  });

  it.each([
    ["aiTransfer", "Handed over by your AI receptionist"],
    ["teammateTransfer", "Transferred by Grace Holloway"],
    ["teammateCall", "Teammate call"],
    ["invitation", "Asks you to join · 3 on the call"],
    ["queue", "Incoming call"],
  ])("shows the %s ring's reason, light and dark", async (kind, reason) => {
    for (const dark of [false, true]) {
      const page = await openHome(world, { dark, width: 1280, height: 800 });
      extraPages.push(page);
      await ringWith(kind);
      await page.page.getByRole("alert", { name: "Incoming call" }).getByText(reason, { exact: true }).waitFor();
      await settled(page.page);
      await shot(page.page, `incoming-${kind}-${dark ? "dark" : "light"}`);
      if (dark) {
        await page.page.keyboard.press("Escape");
        await page.page.locator("[data-incoming=compact]").waitFor();
        await settled(page.page);
        await shot(page.page, `incoming-${kind}-compact-dark`);
      }
      await page.page.getByRole("button", { name: "Decline" }).click();
      await waitFor("the window closed", async () => (await callWindow(page.page).getAttribute("data-call-window")) === "closed");
    }
  });
});

describe("blocked calls", () => {
  it("insufficient_funds offers Add funds to the owner, which opens billing settings", async () => {
    await control(world, "calls/script", { refuse: { code: "insufficient_funds", reason: "Add at least $5 to keep calling." } });
    home = await openHome(world, { width: 1280, height: 800 });
    await placeCall(home.page, "+12025550123");
    const panel = home.page.getByRole("region", { name: "Call blocked" });
    await panel.getByText("Not enough balance").waitFor();
    await panel.getByText("Add at least $5 to keep calling.").waitFor();
    await settled(home.page);
    await shot(home.page, "blocked-add-funds-light");
    // Escape leaves a blocked call on screen until Dismiss.
    await home.page.keyboard.press("Escape");
    expect(await panel.count()).toBe(1);
    await panel.getByRole("button", { name: "Add funds" }).click();
    await waitFor("the window closed", async () => (await callWindow(home!.page).getAttribute("data-call-window")) === "closed");
    await home.page.getByRole("dialog", { name: /settings/i }).getByText("Billing").first().waitFor();
  });

  it("insufficient_funds asks a member to ask an admin, with only Dismiss", async () => {
    await control(world, "callwin/member", { member: true });
    await control(world, "calls/script", { refuse: { code: "insufficient_funds", reason: "Add at least $5 to keep calling." } });
    home = await openHome(world, { dark: true, width: 1280, height: 800 });
    await placeCall(home.page, "+12025550123");
    const panel = home.page.getByRole("region", { name: "Call blocked" });
    await panel.getByText("Your team is out of balance. Ask an admin to add funds, then try again.").waitFor();
    expect(await panel.getByRole("button").allTextContents()).toEqual(["Dismiss"]);
    await settled(home.page);
    await shot(home.page, "blocked-ask-admin-dark");
    await panel.getByRole("button", { name: "Dismiss" }).click();
    await waitFor("the window closed", async () => (await callWindow(home!.page).getAttribute("data-call-window")) === "closed");
  });

  describe("with the microphone denied", () => {
    let denying: Browser;
    beforeAll(async () => {
      denying = await chromium.launch({
        executablePath: "/usr/bin/chromium",
        headless: true,
        args: [
          "--no-sandbox",
          "--disable-gpu",
          "--disable-background-networking",
          "--disable-component-update",
          "--no-first-run",
          ...CHROMIUM_CALL_FLAGS.filter((flag) => flag !== "--use-fake-ui-for-media-stream"),
          "--use-fake-ui-for-media-stream=deny",
        ],
      });
    });
    afterAll(async () => {
      await denying?.close();
    });

    it("Call shows Microphone blocked with the browser's text and opens no call socket", async () => {
      const page = await openHome(world, { browser: denying, grantMicrophone: false, width: 1280, height: 800 });
      extraPages.push(page);
      const checked = await page.page.evaluate(async () => {
        const state = (await navigator.permissions.query({ name: "microphone" as PermissionName })).state;
        try {
          await navigator.mediaDevices.getUserMedia({ audio: true });
          return { state, name: "none" };
        } catch (error) {
          return { state, name: (error as Error).name };
        }
      });
      expect(checked).toEqual({ state: "denied", name: "NotAllowedError" });
      type Connection = { number: number };
      const before = ((await control(world, "ws/connections")).connections as Connection[]).length;

      await placeCall(page.page, "+12025550123");
      const panel = page.page.getByRole("region", { name: "Call blocked" });
      await panel.getByText("Microphone blocked").waitFor();
      await panel.getByText("Your browser is blocking the microphone. Allow it for this site in the address bar, then try again.").waitFor();
      expect(await panel.getByRole("button", { name: "Allow microphone" }).count()).toBe(0);
      await settled(page.page);
      await shot(page.page, "blocked-mic-denied-light");
      expect(((await control(world, "ws/connections")).connections as Connection[]).length).toBe(before);
      expect((await control(world, "calls")).calls).toEqual([]);
    });
  });
});
