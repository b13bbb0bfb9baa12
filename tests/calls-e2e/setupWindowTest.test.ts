// The set-up window's test ring against the stand-in's real WebRTC peer: a
// ring of another line and a teammate's call hide the window but leave the
// test waiting; the new number's own ring, answered and hung up, shows
// "It works" with the call's duration.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { control, measurePlayback, openHome, pushRing, standInCall, startCallWorld, stopCallWorld, waitFor, type CallWorld, type HomePage } from "./callHarness";

const OWNER = { email: "setup@quillmere.test", password: "setup-password" };

let world: CallWorld;
let home: HomePage | null = null;

beforeAll(async () => {
  world = await startCallWorld();
});

afterAll(async () => {
  await stopCallWorld(world);
});

afterEach(async () => {
  await home?.context.close();
  home = null;
  await control(world, "reset", {});
});

const win = (h: HomePage) => h.page.getByRole("dialog", { name: "Set up your phone line" });
const shown = async (h: HomePage) => (await win(h).count()) > 0;
const ringContext = (kind: string, line: { id: string; number: string } | null) => ({
  context: { reason: { kind }, caller: { name: "Ada Caller", number: "+15550001111" }, ...(line ? { line: { ...line, name: "Line" } } : {}) },
});

describe("the set-up window's test ring", () => {
  it("follows only the new number's ring, and says it works after the call", async () => {
    home = await openHome(world, { account: OWNER, width: 1280, height: 800 });
    const page = home.page;
    await win(home).getByRole("heading", { name: "Pick your number" }).waitFor({ timeout: 60_000 });
    await win(home).getByRole("radio").first().click();
    await win(home).getByRole("button", { name: "Continue" }).click();
    await win(home).getByRole("heading", { name: "Set it up" }).waitFor({ timeout: 30_000 });
    const numberId = (await page.locator("[data-setup-window]").getAttribute("data-number-id"))!;
    await win(home).getByRole("button", { name: "Continue" }).click();
    await win(home).getByText("Waiting for your call").waitFor();
    await win(home).getByText("Microphone allowed").waitFor();

    // Another line's ring and a teammate's call: the window steps aside, the test keeps waiting.
    for (const fields of [ringContext("inbound", { id: "pn_demo", number: "+15550100100" }), ringContext("teammate", null)]) {
      const ringId = await pushRing(world, fields);
      await waitFor("the window hidden for the ring", async () => !(await shown(home!)));
      await control(world, "ws/push", { message: { type: "ring_canceled", ring_id: ringId } });
      await waitFor("the window back", () => shown(home!), 20_000);
      await win(home).getByText("Waiting for your call").waitFor();
    }

    // The new number's own ring, answered with the peer's tone, then hung up.
    const ringId = await pushRing(world, ringContext("inbound", { id: numberId, number: "+442079460100" }));
    await waitFor("the window hidden for the ring", async () => !(await shown(home!)));
    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged, 30_000);
    await waitFor("the call connected on the page", async () => (await page.locator("[data-call-status]").getAttribute("data-call-status")) === "connected", 30_000);
    await waitFor("the tone on the page", async () => {
      const heard = await measurePlayback(page);
      return heard && heard.rms > 0.05 ? heard : null;
    }, 30_000);
    // A second on the call, so its duration reads at least 00:01.
    await waitFor("a second on the call", async () => /00:0[1-9]/.test((await page.locator("[data-call-status]").innerText().catch(() => "")) || (await page.locator("body").innerText())), 30_000);
    await page.getByRole("button", { name: "Hang up" }).click();
    await waitFor("the window back", () => shown(home!), 30_000);
    await win(home).getByRole("heading", { name: "It works" }).waitFor({ timeout: 30_000 });
    const answered = await win(home).locator('[data-check="Test call answered"]').innerText();
    expect(answered).toMatch(/00:0[1-9]/);
    await win(home).getByText("Rings you · any time").waitFor();
  });
});
