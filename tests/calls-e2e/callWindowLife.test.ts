// The call window's life around a call in Chromium against the stand-in's
// call peer: closing the dial phase during the microphone check, opening it
// again during a live call, rings that arrive over an ended or blocked call,
// the name and number it shows, "Call" from a conversation's menu, and the
// group call's room view (screens in out/e2e-callwin-life/).
import { mkdirSync } from "node:fs";
import type { Page } from "playwright-core";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { control, micTracksEnded, openHome, pushRing, standInCall, startCallWorld, stopCallWorld, waitFor, type CallWorld, type HomePage } from "./callHarness";

const OUT = "out/e2e-callwin-life";
let world: CallWorld;
let home: HomePage | null = null;

beforeAll(async () => {
  mkdirSync(OUT, { recursive: true });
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

const callWindow = (page: Page) => page.locator("[data-call-window]");
const windowState = (page: Page) => callWindow(page).getAttribute("data-call-window");
const shot = (page: Page, name: string) => page.screenshot({ path: `${OUT}/${name}.png` });
const callStatus = (page: Page) => page.locator("[data-call-status]");

/** Holds the page's microphone requests until released, as a slow permission prompt would. */
async function holdMicrophone(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { __releaseMic: () => void; __micAsked: number };
    const original = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    const waiting: Array<() => void> = [];
    w.__micAsked = 0;
    w.__releaseMic = () => waiting.splice(0).forEach((go) => go());
    navigator.mediaDevices.getUserMedia = async (constraints) => {
      w.__micAsked += 1;
      if (!(window as unknown as { __passMic?: boolean }).__passMic) await new Promise<void>((go) => waiting.push(go));
      return original(constraints);
    };
  });
}

const micAsked = (page: Page) => page.evaluate(() => (window as unknown as { __micAsked: number }).__micAsked);
const releaseMic = (page: Page) => page.evaluate(() => (window as unknown as { __releaseMic: () => void }).__releaseMic());

type SentFrame = { frame: { type?: string; to_number?: string } };

/** The frames the pages sent on the service's sockets (the list outlasts a reset). */
const sentFrames = async () => (await control(world, "ws/frames")).frames as SentFrame[];

/** Placements among the frames sent after the first `since`. */
async function placementsSince(since: number) {
  return (await sentFrames()).slice(since).filter((f) => f.frame.type === "make_outbound_call" || f.frame.type === "acquire_ring");
}

async function dial(page: Page, number: string) {
  await page.getByRole("button", { name: "New call" }).first().click();
  await callWindow(page).getByRole("textbox", { name: "Phone number" }).fill(number);
  await callWindow(page).getByRole("button", { name: "Call", exact: true }).click();
}

const connected = (page: Page) => waitFor("connected on the page", async () => (await callStatus(page).getAttribute("data-call-status")) === "connected");

/** Records every time the window closes, from now on. */
async function watchClosings(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { __closings: number };
    w.__closings = 0;
    const frame = document.querySelector("[data-call-window]")!;
    new MutationObserver(() => {
      if (frame.getAttribute("data-call-window") === "closed") w.__closings += 1;
    }).observe(frame, { attributes: true, attributeFilter: ["data-call-window"] });
  });
}
/** Records the media elements the page starts playing (the ring tone's shared element among them). */
async function watchRingTone(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as { __plays: Array<{ src: string; loop: boolean }> };
    w.__plays = [];
    const play = HTMLMediaElement.prototype.play;
    HTMLMediaElement.prototype.play = function (this: HTMLMediaElement) {
      w.__plays.push({ src: this.currentSrc || this.src, loop: this.loop });
      return play.call(this);
    };
  });
}
const ringTonePlays = (page: Page) => page.evaluate(() => (window as unknown as { __plays: Array<{ src: string; loop: boolean }> }).__plays);
const closings = (page: Page) => page.evaluate(() => (window as unknown as { __closings: number }).__closings);

describe("closing the dial phase while the microphone check is pending", () => {
  it.each([
    ["Escape", (page: Page) => page.keyboard.press("Escape")],
    ["a press outside", (page: Page) => page.mouse.click(8, 790)],
    ["Close", (page: Page) => callWindow(page).getByRole("button", { name: "Close", exact: true }).click()],
    ["mod+d", (page: Page) => page.keyboard.press("Control+KeyD")],
  ])("%s ends the attempt: nothing reaches the peer and the microphone is let go", async (_way, closeIt) => {
    home = await openHome(world, { width: 1280, height: 800 });
    const page = home.page;
    await holdMicrophone(page);
    const since = (await sentFrames()).length;
    await dial(page, "+12025550123");
    await waitFor("the microphone check", async () => (await micAsked(page)) > 0);
    // One Close in the dial phase.
    expect(await callWindow(page).getByRole("button", { name: "Close", exact: true }).count()).toBe(1);
    await closeIt(page);
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");
    await releaseMic(page);
    // Later requests (the second call's) go straight through.
    await page.evaluate(() => ((window as unknown as { __releaseMic: () => void; __passMic: boolean }).__passMic = true));
    await waitFor("the microphone let go", async () => {
      const tracks = await micTracksEnded(page);
      return tracks.opened > 0 && tracks.live === 0;
    });
    // Opening again shows the dial pad, nothing under way; a second number placed from there is
    // the only placement the stand-in ever sees (the abandoned one would have come first).
    await page.keyboard.press("Control+KeyD");
    await callWindow(page).getByRole("textbox", { name: "Phone number" }).fill("+12025550199");
    await callWindow(page).getByRole("button", { name: "Call", exact: true }).click();
    await connected(page);
    const { calls } = await control(world, "calls");
    expect(calls).toHaveLength(1);
    expect((await placementsSince(since)).map((f) => f.frame.to_number)).toEqual(["+12025550199"]);
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
  });

  it("a window opened again during a live call shows that call", async () => {
    home = await openHome(world, { width: 1280, height: 800 });
    const page = home.page;
    await dial(page, "+12025550123");
    await connected(page);
    await page.keyboard.press("Control+KeyD");
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");
    await page.keyboard.press("Control+KeyD");
    await waitFor("the window open", async () => (await windowState(page)) === "open");
    expect(await callStatus(page).getAttribute("data-call-status")).toBe("connected");
    await shot(page, "reopened-during-call");
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
    await waitFor("end_call at the stand-in", async () => (await standInCall(world))?.ended_by === "page");
    expect(await micTracksEnded(page)).toMatchObject({ live: 0 });
  });
});

describe("a ring over a call that is over", () => {
  it("arriving during the Call Ended screen, it takes the window with Accept and can be answered", async () => {
    home = await openHome(world, { width: 1280, height: 800 });
    const page = home.page;
    const first = await pushRing(world);
    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, first))?.bridged);
    await connected(page);
    await watchClosings(page);
    await watchRingTone(page);
    await control(world, "calls/act", { action: "end" });
    await waitFor("Call Ended shown", async () => (await callStatus(page).textContent()) === "Call Ended");
    const second = await pushRing(world, { caller_name: "Grace Second", caller_number: "+15550002222" });
    await callWindow(page).getByRole("button", { name: "Accept" }).waitFor();
    await page.getByText("Grace Second").waitFor();
    await shot(page, "ring-over-ended");
    expect(await closings(page)).toBe(0);
    // The ring tone loops as for any ring.
    await waitFor("the ring tone", async () => (await ringTonePlays(page)).some((p) => p.loop && /ring/.test(p.src)), 45_000);
    await callWindow(page).getByRole("button", { name: "Accept" }).click();
    await waitFor("the second call bridged", async () => (await standInCall(world, second))?.bridged);
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
  });

  it("arriving over the blocked panel, it shows Accept; declining it brings the panel back until Dismiss", async () => {
    await control(world, "calls/script", { refuse: { code: "insufficient_funds", reason: "Add at least $5 to keep calling." } });
    home = await openHome(world, { dark: true, width: 1280, height: 800 });
    const page = home.page;
    await dial(page, "+12025550123");
    const panel = page.getByRole("region", { name: "Call blocked" });
    await panel.getByText("Not enough balance").waitFor();
    await pushRing(world);
    await callWindow(page).getByRole("button", { name: "Accept" }).waitFor();
    await shot(page, "ring-over-blocked-dark");
    await callWindow(page).getByRole("button", { name: "Decline" }).click();
    await panel.getByText("Not enough balance").waitFor();
    expect(await windowState(page)).toBe("open");
    await panel.getByRole("button", { name: "Dismiss" }).click();
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");
  });
});

describe("the call it shows", () => {
  it("a call placed after answering a ring shows the dialled number, and a teammate call the teammate", async () => {
    home = await openHome(world, { width: 1280, height: 800 });
    const page = home.page;
    const ringId = await pushRing(world);
    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
    expect(await page.locator("[data-call-subject]").textContent()).toBe("Ada Caller");
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");

    await dial(page, "+12025550123");
    await callStatus(page).waitFor();
    await expect.poll(() => page.locator("[data-call-subject]").textContent()).toBe("(202) 555-0123");
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");

    await page.getByRole("button", { name: "Team chat" }).first().click();
    await page.locator("[data-conversation-row=conv_team_sam]").click();
    await page.locator("[data-thread-header]").getByRole("button", { name: /^Call / }).click();
    await expect.poll(() => page.locator("[data-call-subject]").textContent()).toBe("Sam Teammate");
    await shot(page, "teammate-call");
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
  });
});

describe("Call from a conversation's menu", () => {
  it("opens the floating call window, with no dimmed page behind it", async () => {
    home = await openHome(world, { width: 1280, height: 800 });
    const page = home.page;
    const row = page.locator("[data-conversation-row=conv_ada]");
    await row.hover();
    await row.getByRole("button", { name: "Conversation options" }).click();
    await page.getByRole("menuitem", { name: "Call", exact: true }).click();
    await callStatus(page).waitFor();
    expect(await callWindow(page).getAttribute("data-floating")).toBe("");
    expect(await callWindow(page).getAttribute("aria-modal")).toBeNull();
    expect(await page.locator("[data-call-backdrop]").count()).toBe(0);
    await shot(page, "call-from-menu");
    await callWindow(page).getByRole("button", { name: "Hang up" }).first().click();
  });
});

describe.each([false, true])("the room view (dark %s)", (dark) => {
  const mode = dark ? "dark" : "light";
  it("compact and expanded, its controls in reach without scrolling", async () => {
    home = await openHome(world, { dark, width: 1280, height: 800 });
    const page = home.page;
    const ringId = await pushRing(world);
    await page.getByRole("button", { name: "Accept" }).click();
    await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
    await connected(page);
    const participants = [
      { id: "p_me", user_id: "usr_demo", membership: "joined", host: true },
      { id: "p_far", e164: "+15550001111", membership: "joined", speaking: true },
      { id: "p_sam", user_id: "usr_sam", membership: "joined", muted: true },
      { id: "p_held", e164: "+15550100202", membership: "joined", held: true },
      { id: "p_ring", e164: "+15550100203", membership: "pending" },
      { id: "p_fail", e164: "+15550100204", membership: "failed", failure: "declined" },
      { id: "p_more1", e164: "+15550100205", membership: "joined" },
      { id: "p_more2", e164: "+15550100206", membership: "joined" },
    ];
    for (const [form, minimized] of [["expanded", false], ["compact", true]] as const) {
      if (minimized) {
        // Compact: back to the one-to-one button row first, then the room again.
        await control(world, "calls/act", { action: "roster", participants: [] });
        await callWindow(page).getByRole("button", { name: "Hide keypad" }).click();
        await callWindow(page).getByRole("button", { name: "Show keypad" }).waitFor();
      }
      await control(world, "calls/act", { action: "roster", participants });
      await callWindow(page).locator(`[data-room-view=${form}]`).waitFor();
      await page.getByText("6 people").waitFor();
      expect(await callWindow(page).getAttribute("data-shape")).toBe("room");
      expect(await callWindow(page).getByRole("group", { name: "Keypad" }).count()).toBe(0);
      await page.waitForTimeout(400);
      const frame = (await callWindow(page).boundingBox())!;
      expect(frame.y + frame.height).toBeLessThanOrEqual(800 - 24 + 1);
      const row = callWindow(page).getByRole("toolbar", { name: "Room controls" });
      for (const name of ["Mute", "Add someone", "Audio settings", "Hang up"]) {
        const button = (await row.getByRole("button", { name, exact: true }).boundingBox())!;
        // Inside the frame as it stands: reachable without scrolling anything.
        expect(button.y).toBeGreaterThanOrEqual(frame.y);
        expect(button.y + button.height).toBeLessThanOrEqual(frame.y + frame.height);
      }
      expect(await callWindow(page).getByRole("button", { name: "Call actions" }).count()).toBe(1);
      await shot(page, `room-${form}-${mode}`);
    }
    // A short page: the list gives way, the bottom row stays inside the frame and the frame inside the page.
    await page.setViewportSize({ width: 1280, height: 360 });
    await waitFor("the frame inside the short page", async () => {
      const frame = (await callWindow(page).boundingBox())!;
      // Never taller than the page less its margins; the centred top of an automatic height is 12 % of the page.
      return frame.height <= 360 - 48 + 1 && frame.y + frame.height <= 360;
    });
    const frame = (await callWindow(page).boundingBox())!;
    const hangUp = (await callWindow(page).getByRole("toolbar", { name: "Room controls" }).getByRole("button", { name: "Hang up", exact: true }).boundingBox())!;
    expect(hangUp.y + hangUp.height).toBeLessThanOrEqual(frame.y + frame.height);
    await shot(page, `room-short-page-${mode}`);
    await callWindow(page).getByRole("toolbar", { name: "Room controls" }).getByRole("button", { name: "Hang up", exact: true }).click();
    await waitFor("the window closed", async () => (await windowState(page)) === "closed");
    await waitFor("end_call at the stand-in", async () => (await standInCall(world, ringId))?.ended_by === "page");
  });
});
