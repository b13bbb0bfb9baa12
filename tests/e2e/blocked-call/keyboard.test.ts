// A blocked call in Chromium without WebRTC (as in the Linux shell's web
// view): the call window says calls can't start here, "Dismiss" has the
// focus, and Enter on it dismisses the panel, whether the call was dialled
// or a ring was accepted.
import { resolve } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { shot } from "../support/standIn";
import { useStandInWorld } from "../support/world";

const SCREENSHOTS = resolve("out/e2e-blocked-call");
const stand = useStandInWorld();
const { world } = stand;

// The window has no peer connections, like Debian's WebKitGTK.
const WITHOUT_WEBRTC = () => {
  delete (globalThis as { RTCPeerConnection?: unknown }).RTCPeerConnection;
  delete (globalThis as { webkitRTCPeerConnection?: unknown }).webkitRTCPeerConnection;
};

type Connection = { number: number; authenticated: boolean; origin: string | null };
const connections = async () => (await world.control("GET", "/__control/ws/connections")).connections as Connection[];

/** The home without WebRTC, once its socket has signed in (placements and rings go through it). */
async function home(): Promise<Page> {
  const { context, page } = await stand.open();
  await context.addInitScript(WITHOUT_WEBRTC);
  const known = new Set((await connections()).map((c) => c.number));
  await page.reload();
  await page.getByRole("button", { name: "New call" }).first().waitFor();
  await expect.poll(async () => (await connections()).some((c) => c.authenticated && c.origin && !known.has(c.number)), { timeout: 45_000 }).toBe(true);
  expect(await page.evaluate(() => typeof RTCPeerConnection)).toBe("undefined");
  return page;
}

const panel = (page: Page) => page.getByRole("region", { name: "Call blocked" });
const activeLabel = (page: Page) => page.evaluate(() => document.activeElement?.textContent ?? null);

async function enterDismisses(page: Page, name: string) {
  await panel(page).getByText("Calls can't start here").waitFor();
  await expect.poll(() => activeLabel(page)).toBe("Dismiss");
  await shot(page, SCREENSHOTS, name);
  await page.keyboard.press("Enter");
  await panel(page).waitFor({ state: "detached" });
  await page.locator("[data-call-window=closed]").waitFor({ state: "attached" });
}

describe("a call that can't start in this window", () => {
  it("dialled: Enter on the focused Dismiss dismisses it", async () => {
    const page = await home();
    await page.getByRole("button", { name: "New call" }).first().click();
    const window = page.locator("[data-call-window=open]");
    await window.getByRole("textbox", { name: "Phone number" }).fill("+12025550123");
    await window.getByRole("button", { name: "Call", exact: true }).click();
    await enterDismisses(page, "dialled");
  });

  it("a ring accepted in the call window: Enter on the focused Dismiss dismisses it", async () => {
    const page = await home();
    await world.control("POST", "/__control/ws/push", {
      message: { type: "incoming_ring", ring_id: "ring-blocked-enter", caller_name: "Wren Okafor", caller_number: "+15550100201", external_url: world.service.callNodeUrl },
    });
    const accept = page.getByRole("button", { name: "Accept" });
    await accept.waitFor();
    await accept.click();
    await enterDismisses(page, "accepted");
  });
});
