// One working session with the keyboard alone, in Chromium against the
// stand-in and its call peer: sign in, open a conversation, send a text,
// answer a ring, hang up, open settings and change a preference. The mouse
// is never used; every step is reached with Tab and taken with Enter or Space.
import { mkdirSync } from "node:fs";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { control, pushRing, standInCall, startCallWorld, stopCallWorld, waitFor, type CallWorld } from "./callHarness";

const OUT = "out/e2e-keyboard-walk";
let world: CallWorld;

beforeAll(async () => {
  mkdirSync(OUT, { recursive: true });
  world = await startCallWorld();
});

afterAll(async () => {
  await stopCallWorld(world);
});

const holdsFocus = (target: Locator) => target.evaluate((el) => el === document.activeElement || el.contains(document.activeElement)).catch(() => false);

/** Presses Tab (forward, or back with Shift) until `target` has the focus. */
async function tabTo(page: Page, target: Locator, { back = false, limit = 150 } = {}) {
  await target.waitFor();
  for (let i = 0; i < limit; i += 1) {
    if (await holdsFocus(target)) return;
    await page.keyboard.press(back ? "Shift+Tab" : "Tab");
  }
  throw new Error(`Tab never reached ${target}`);
}

describe("a keyboard-only session", () => {
  it("signs in, texts a contact, answers and ends a call, and changes a preference without the mouse", async () => {
    const context = await world.browser.newContext({ permissions: ["microphone"], viewport: { width: 1440, height: 900 }, locale: "en-US" });
    await context.route(/^(?!http:\/\/127\.0\.0\.1[:/]|ws:\/\/127\.0\.0\.1[:/])/, (route) => route.abort());
    const page = await context.newPage();
    try {
      await page.goto(`${world.site.url}/login`);
      await tabTo(page, page.getByRole("textbox", { name: "Email" }));
      await page.keyboard.type("demo@quillmere.test");
      await tabTo(page, page.getByLabel("Password"));
      await page.keyboard.type("demo-password");
      await page.keyboard.press("Enter");
      await page.locator("[data-home]").waitFor({ timeout: 45_000 });
      await waitFor("the page socket", async () => ((await control(world, "ws/connections")).connections as Array<{ authenticated: boolean }>).some((c) => c.authenticated), 45_000);

      // The conversation, from the list.
      await tabTo(page, page.getByRole("button", { name: "Ada Lovell", exact: true }));
      await page.keyboard.press("Enter");
      // The thread's composer: the last text box on the page, once the conversation has loaded.
      await page.locator("[data-thread-list][data-placed]").waitFor();
      const box = page.locator("textarea:enabled").last();
      await tabTo(page, box);
      await page.keyboard.type("Sent from the keyboard");
      await page.keyboard.press("Enter");
      await waitFor("the text at the stand-in", async () => {
        const { requests } = await control(world, "requests");
        return (requests as Array<{ operation: string; body: { body?: string } }>).some((r) => r.operation === "sendSmsMessage" && r.body?.body === "Sent from the keyboard");
      });
      await page.screenshot({ path: `${OUT}/texted.png` });

      // A ring: Accept and then Hang up, each reached with Tab.
      const ringId = await pushRing(world);
      await page.getByRole("alert", { name: "Incoming call" }).waitFor();
      await tabTo(page, page.getByRole("button", { name: "Accept" }));
      await page.keyboard.press("Enter");
      await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged, 30_000);
      await page.screenshot({ path: `${OUT}/on-call.png` });
      await tabTo(page, page.getByRole("button", { name: "Hang up" }));
      await page.keyboard.press("Enter");
      await waitFor("end_call at the stand-in", async () => (await standInCall(world, ringId))?.ended_by === "page", 30_000);

      // Settings → Preferences → Ring sound.
      await page.keyboard.press("Control+Comma");
      const nav = page.getByRole("navigation", { name: "Settings" });
      await tabTo(page, nav.getByRole("button", { name: "Preferences", exact: true }));
      await page.keyboard.press("Enter");
      const ringSound = page.getByRole("switch", { name: "Ring sound" });
      await tabTo(page, ringSound);
      const before = await ringSound.getAttribute("aria-checked");
      await page.keyboard.press("Space");
      await expect.poll(() => ringSound.getAttribute("aria-checked")).toBe(before === "true" ? "false" : "true");
      await page.screenshot({ path: `${OUT}/preference.png` });
      await page.keyboard.press("Escape");
      await page.getByRole("navigation", { name: "Settings" }).waitFor({ state: "detached" });
    } finally {
      await context.close();
    }
  });
});
