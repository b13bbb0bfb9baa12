// A call's controls in Chromium against the stand-in: hold confirmed by the
// backend, keypad digits in order, transfers that fail or go through, a
// group call built from the add-someone picker, and hanging up. Screens of
// each control, light and dark, go to out/e2e-controls/.
import { join, resolve } from "node:path";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { shot } from "../e2e/support/standIn";
import { control, micTracksEnded, openHome, pushRing, standInCall, startCallWorld, stopCallWorld, waitFor, type CallWorld, type HomePage } from "./callHarness";

const SHOTS = resolve("out/e2e-controls");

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

const page = () => home!.page;
const button = (name: string) => page().getByRole("button", { name, exact: true });
// The call's own "More" (the inbox beside the window has one too).
const callButton = (name: string) => page().getByRole("region", { name: "Call", exact: true }).getByRole("button", { name, exact: true });
const callStatus = () => page().locator("[data-call-status]");

/** A ring answered and connected; the stand-in's call for it. */
async function inCall(options: { dark?: boolean } = {}) {
  home = await openHome(world, { ...options, width: 1280, height: 860 });
  const ringId = await pushRing(world);
  await button("Accept").click();
  await waitFor("the call bridged", async () => (await standInCall(world, ringId))?.bridged);
  await waitFor("connected on the page", async () => (await callStatus().getAttribute("data-call-status")) === "connected");
  // The call window opens expanded on its keypad; compact, it shows the call's controls.
  await button("Hide keypad").click();
  await button("Hold").waitFor();
  return ringId;
}

const received = async (ringId: string) => ((await standInCall(world, ringId)).controls.received as string[]) ?? [];

async function chooseTransferTarget(name: string) {
  await callButton("More").click();
  await page().getByRole("menuitem", { name: "Transfer" }).click();
  await page().getByRole("region", { name: "Transfer call" }).or(page().getByLabel("Transfer call")).first().waitFor();
  await page().getByRole("radio", { name: new RegExp(name) }).click();
  await button("Transfer").click();
}

describe("a call's controls", () => {
  it("holds once the backend confirms, sends keypad digits in order, and hangs up with the microphone released", async () => {
    const ringId = await inCall();
    // The status requests go out as soon as the call has its runner.
    await waitFor("status requests", async () => {
      const seen = await received(ringId);
      return seen.includes("get_hold_status") && seen.includes("get_recording_status");
    });

    await button("Hold").click();
    await button("Resume").waitFor();
    expect((await standInCall(world, ringId)).controls.held).toBe(true);
    await button("Resume").click();
    await button("Hold").waitFor();
    expect((await standInCall(world, ringId)).controls.held).toBe(false);

    await button("Show keypad").click();
    for (const key of ["1", "2", "#", "9", "*", "0"]) await button(key).click();
    await waitFor("the digits at the stand-in", async () => (await standInCall(world, ringId)).dtmf.length === 6);
    expect((await standInCall(world, ringId)).dtmf).toEqual(["1", "2", "#", "9", "*", "0"]);
    await expect.poll(() => page().locator("[data-dtmf-digits]").textContent()).toBe("12#9*0");
    await button("Hide keypad").click();

    await button("Hang up").click();
    await expect.poll(() => callStatus().textContent()).toBe("Call Ended");
    await waitFor("end_call", async () => (await standInCall(world, ringId))?.ended_by === "page");
    expect(await micTracksEnded(page())).toMatchObject({ live: 0 });
  });

  it("keeps Hold until a withheld confirmation, and takes a recording id once started", async () => {
    const ringId = await inCall();
    await control(world, "calls/act", { action: "controls", hold: "withhold" });
    await button("Hold").click();
    // Shown at once; the stand-in never confirms it.
    await button("Resume").waitFor();
    expect(await received(ringId)).toContain("start_hold");
    expect((await standInCall(world, ringId)).controls.held).toBe(false);

    await callButton("More").click();
    await page().getByRole("menuitem", { name: "Start recording" }).click();
    await waitFor("recording at the stand-in", async () => (await standInCall(world, ringId)).controls.recording_id);
    await callButton("More").click();
    await page().getByRole("menuitem", { name: "Stop recording" }).waitFor();
    await page().keyboard.press("Escape");
  });

  it("a declined transfer says Declined. and the call goes on", async () => {
    const ringId = await inCall();
    await control(world, "calls/act", { action: "controls", transfer: "fail", reason: "target_declined" });
    await chooseTransferTarget("Sam Teammate");
    await expect.poll(() => page().getByRole("alert").textContent()).toBe("Declined.");
    expect(await callStatus().getAttribute("data-call-status")).toBe("connected");
    expect((await standInCall(world, ringId)).ended_by).toBeNull();
    await button("Close").click();
    await button("Hang up").click();
    await expect.poll(() => callStatus().textContent()).toBe("Call Ended");
    expect(await micTracksEnded(page())).toMatchObject({ live: 0 });
  });

  it("a cancelled transfer shows no failure text", async () => {
    const ringId = await inCall();
    await control(world, "calls/act", { action: "controls", transfer: "pending" });
    await chooseTransferTarget("Sam Teammate");
    await button("Cancel transfer").click();
    await waitFor("the cancel at the stand-in", async () => (await standInCall(world, ringId)).controls.transfer?.outcome === "cancelled");
    await button("Transfer").waitFor();
    await new Promise((r) => setTimeout(r, 300));
    expect(await page().getByRole("alert").count()).toBe(0);
  });

  it("a transferred call ends as Call Transferred", async () => {
    const ringId = await inCall();
    await chooseTransferTarget("Sam Teammate");
    await expect.poll(() => callStatus().textContent()).toBe("Call Transferred");
    expect((await standInCall(world, ringId)).ended_by).toBe("transferred");
    expect(await micTracksEnded(page())).toMatchObject({ live: 0 });
  });
});

describe("a group call", () => {
  it("adds a teammate and a dialled number, then the host mutes one", async () => {
    const ringId = await inCall();
    await button("Add someone").click();
    const search = page().getByRole("textbox", { name: "Search teammates and contacts" });
    await search.waitFor();
    // Keys typed into the search stay there.
    await search.pressSequentially("sam");
    expect(await search.inputValue()).toBe("sam");
    await page().getByRole("checkbox", { name: /Sam Teammate/ }).click();
    await search.fill("");
    await page().getByRole("button", { name: /Dial a number/ }).click();
    await page().keyboard.type("2025550143");
    await button("Add number").click();
    await page().getByRole("checkbox", { name: /Dial this number/ }).waitFor();
    await button("Add (2)").click();

    const roster = await waitFor("the room joined", async () => {
      const c = await standInCall(world, ringId);
      return c.controls.roster.length === 4 && c.controls.roster.every((p: any) => p.membership === "joined") ? c.controls.roster : null;
    });
    const frame = (await standInCall(world, ringId)).frames.find((f: any) => f.type === "add_participants");
    expect(frame).toBeDefined();
    await page().getByText("4 people").waitFor();
    await page().getByText("You", { exact: true }).waitFor();

    await button("Actions for Sam Teammate").click();
    await page().getByRole("menuitem", { name: "Mute", exact: true }).click();
    const sam = roster.find((p: any) => p.user_id === "usr_sam");
    await waitFor("Sam muted", async () => (await standInCall(world, ringId)).controls.roster.find((p: any) => p.id === sam.id)?.muted);
    await page().locator(`[data-participant="${sam.id}"]`).getByText("Muted").waitFor();

    await button("Call actions").click();
    await page().getByRole("menuitem", { name: "Mute everyone" }).click();
    await waitFor("everyone else muted", async () =>
      (await standInCall(world, ringId)).controls.roster.filter((p: any) => p.user_id !== "usr_demo").every((p: any) => p.muted),
    );
  });

  it("a refused add shows the backend's detail, and a room the user does not host offers Leave and no host actions", async () => {
    const ringId = await inCall();
    await control(world, "calls/act", { action: "controls", room: "refuse", errors: [{ code: "400", detail: "That teammate can't join right now" }] });
    await button("Add someone").click();
    await page().getByRole("checkbox", { name: /Sam Teammate/ }).click();
    await button("Add (1)").click();
    await page().getByText("That teammate can't join right now").waitFor();

    await control(world, "calls/act", {
      action: "roster",
      participants: [
        { id: "p_host", user_id: "usr_sam", membership: "joined", host: true },
        { id: "p_me", user_id: "usr_demo", membership: "joined", host: false },
        { id: "p_far", e164: "+15550001111", membership: "pending" },
      ],
    });
    await page().getByText("2 people").waitFor();
    await button("Leave").waitFor();
    expect(await button("Call actions").count()).toBe(0);
    expect(await page().getByRole("button", { name: /^Actions for/ }).count()).toBe(0);
    expect(await page().getByText("Ringing").count()).toBe(1);
    // A roster for another call changes nothing here.
    await control(world, "calls/act", { action: "roster", for_runner: "run_elsewhere", participants: [] });
    await new Promise((r) => setTimeout(r, 300));
    await page().getByText("2 people").waitFor();
    expect((await received(ringId)).filter((t) => t === "add_participants")).toHaveLength(1);
  });
});

describe.each([false, true])("screens (dark %s)", (dark) => {
  const dir = join(SHOTS, dark ? "dark" : "light");

  it("shows the button row, More, the keypad with Call options, the picker, the transfer panel and the room", async () => {
    await inCall({ dark });
    await shot(page(), dir, "01-button-row");
    await button("Hold").click();
    await button("Mute").click();
    await button("Resume").waitFor();
    await shot(page(), dir, "01-held-and-muted");
    await button("Resume").click();
    await button("Unmute").click();
    await button("Hold").waitFor();
    await callButton("More").click();
    await page().getByRole("menuitem", { name: "Transfer" }).waitFor();
    await shot(page(), dir, "02-more");
    await page().keyboard.press("Escape");

    await button("Show keypad").click();
    await button("Call options").click();
    await shot(page(), dir, "03-call-options");
    await page().getByRole("menuitem", { name: "Add someone" }).hover();
    const search = page().getByRole("textbox", { name: "Search teammates and contacts" });
    await search.click();
    await search.pressSequentially("sam");
    expect(await search.inputValue()).toBe("sam");
    await page().getByRole("checkbox", { name: /Sam Teammate/ }).waitFor();
    await shot(page(), dir, "03b-call-options-add-someone");
    await button("Cancel").click();
    await page().getByRole("menuitem", { name: "Transfer" }).waitFor({ state: "hidden" });
    await button("Hide keypad").click();

    await button("Add someone").click();
    await page().getByRole("checkbox", { name: /Sam Teammate/ }).click();
    await shot(page(), dir, "04-add-someone");
    await page().getByRole("button", { name: /Dial a number/ }).click();
    await page().keyboard.type("2025550143");
    await shot(page(), dir, "05-dial-a-number");
    // A contact's number in a range the tables don't list is added as the dialer would call it.
    for (let i = 0; i < 10; i++) await page().keyboard.press("Backspace");
    await page().keyboard.type("+15550100202");
    await expect.poll(() => button("Add number").isEnabled()).toBe(true);
    for (let i = 0; i < 12; i++) await page().keyboard.press("Backspace");
    await page().keyboard.type("+44207946099");
    await expect.poll(() => button("Add number").isEnabled()).toBe(false);
    await page().keyboard.press("Escape");
    await button("Cancel").click();

    await control(world, "calls/act", { action: "controls", transfer: "fail", reason: "target_declined" });
    await chooseTransferTarget("Sam Teammate");
    await page().getByRole("alert").waitFor();
    await shot(page(), dir, "06-transfer-declined");
    await button("Close").click();

    await control(world, "calls/act", {
      action: "roster",
      recording: true,
      participants: [
        { id: "p_me", user_id: "usr_demo", membership: "joined", host: true },
        { id: "p_far", e164: "+15550001111", membership: "joined", speaking: true },
        { id: "p_sam", user_id: "usr_sam", membership: "joined", muted: true },
        { id: "p_held", e164: "+15550100202", membership: "joined", held: true },
        { id: "p_ring", e164: "+15550100203", membership: "pending" },
        { id: "p_fail", e164: "+15550100204", membership: "failed", failure: "declined" },
      ],
    });
    await page().getByText("4 people").waitFor();
    await shot(page(), dir, "07-room");
    await button("Actions for Sam Teammate").click();
    await shot(page(), dir, "08-room-actions");
    await page().keyboard.press("Escape");
    await button("Call actions").click();
    await shot(page(), dir, "09-call-actions");
    await page().keyboard.press("Escape");
  });
});
