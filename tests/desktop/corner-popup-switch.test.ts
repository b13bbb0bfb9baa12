// The "Corner pop-up" switch of Settings → Preferences reaches the real
// program: switched off, the shell's ring listener leaves the service and a
// ring shows no toast; switched on again, the listener comes back and the
// next ring shows in the toast.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  clickAt,
  controlApi,
  findWindow,
  findWindows,
  isMapped,
  lastConnection,
  launchProgram,
  makeActive,
  minimize,
  pressKey,
  ringListenerConnection,
  screenshot,
  signedInHome,
  startStandIn,
  steadyPicture,
  waitFor,
  windowInfo,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";
import { listenerSockets } from "./road/sockets";

// Where the expanded main window (1280 × 832) shows, in the settings dialog,
// the "Preferences" tab and the "Corner pop-up" switch of its "On this
// computer" section: the track's left end (the knob sits at the right while on).
const PREFERENCES_TAB_AT = { x: 160, y: 150 };
const SWITCH_AT = { x: 1105, y: 736 };
const SWITCH_TRACK_AT = { x: 1092, y: 736 };
const KNOB_RIGHT_AT = { x: 1113, y: 736 };

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let token: string;
let main: number;

beforeAll(async () => {
  service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  control = controlApi(service.url);
  ({ home, token } = await signedInHome(control));
  const before = lastConnection(await control.socketFrames());
  // Started by the user this time: the main window shows the signed-in home.
  program = launchProgram(home);
  main = await waitFor(() => findWindow("Quillmere"), "the main window");
  await waitFor(
    async () => ringListenerConnection(await control.socketFrames(), token, before),
    "the ring listener to authenticate",
    { timeoutMs: 30_000 },
  );
});

afterAll(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
});

// A picture with more than one colour: the page has drawn its content.
const drawn = (pixels: Buffer) => {
  for (let at = 3; at < pixels.length; at += 3) if (pixels.compare(pixels, 0, 3, at, at + 3) !== 0) return true;
  return false;
};

function colourAt(pixels: Buffer, width: number, { x, y }: { x: number; y: number }): [number, number, number] {
  const at = (y * width + x) * 3;
  return [pixels[at]!, pixels[at + 1]!, pixels[at + 2]!];
}

// The accent of a switch that is on is a saturated blue; the track of one
// that is off is a light grey, and so is the page around it.
const isAccent = ([r, g, b]: [number, number, number]) => b > 150 && b - r > 80;
const isWhite = ([r, g, b]: [number, number, number]) => r > 240 && g > 240 && b > 240;

function switchIsOn(pixels: Buffer, width: number): boolean {
  return isAccent(colourAt(pixels, width, SWITCH_TRACK_AT)) && isWhite(colourAt(pixels, width, KNOB_RIGHT_AT));
}

function switchIsOff(pixels: Buffer, width: number): boolean {
  return !isAccent(colourAt(pixels, width, SWITCH_TRACK_AT)) && !isAccent(colourAt(pixels, width, KNOB_RIGHT_AT));
}

/** The settings dialog on its Preferences tab, in the shown and active main window, the switch on. */
async function openPreferences(width: number): Promise<void> {
  await makeActive(main);
  await steadyPicture(main, drawn);
  // mod+, opens Settings where it was left; the scrim darkens the window's corner.
  await waitFor(
    async () => {
      const pixels = await steadyPicture(main, drawn);
      if (colourAt(pixels, width, { x: 4, y: 4 })[0] < 140) return true;
      await pressKey("ctrl+comma");
      return false;
    },
    "the settings dialog",
    { timeoutMs: 30_000, intervalMs: 500 },
  );
  // A click that lands while the dialog still lays itself out is lost: it is
  // repeated until the tab shows its switch, on as the user left it.
  await waitFor(
    async () => {
      if (switchIsOn(await steadyPicture(main, drawn), width)) return true;
      await clickAt(main, PREFERENCES_TAB_AT.x, PREFERENCES_TAB_AT.y);
      return false;
    },
    "the Preferences tab with the corner pop-up switch on",
    { timeoutMs: 30_000, intervalMs: 500 },
  ).catch(async (error) => {
    await screenshot(main, "corner-popup-preferences-not-found");
    throw error;
  });
}

/** Clicks the switch once it shows `from` and waits until it shows the other state. */
async function flipSwitch(width: number, from: "on" | "off"): Promise<void> {
  const shows = (state: "on" | "off") => (pixels: Buffer) => (state === "on" ? switchIsOn(pixels, width) : switchIsOff(pixels, width));
  const to = from === "on" ? "off" : "on";
  await waitFor(async () => shows(from)(await steadyPicture(main, drawn)), `the corner pop-up switch ${from}`, { timeoutMs: 30_000 });
  // A click made while a window just restored from its icon still takes its
  // focus is lost. The switch redraws within moments of a click that lands,
  // so the click is made again only while the switch still shows its old state
  // seconds later, never while a change may be on its way.
  for (let attempt = 1; ; attempt++) {
    await clickAt(main, SWITCH_AT.x, SWITCH_AT.y);
    const turned = await waitFor(async () => shows(to)(await steadyPicture(main, drawn)), `the switch to turn ${to}`, { timeoutMs: 4_000 }).catch(() => false);
    if (turned) return;
    const pixels = await steadyPicture(main, drawn);
    if (attempt === 3 || !shows(from)(pixels)) {
      await screenshot(main, `corner-popup-not-turned-${to}`);
      throw new Error(`the corner pop-up switch did not turn ${to} after ${attempt} click(s)`);
    }
  }
}

async function putMainOutOfView() {
  if (await isMapped(main)) {
    await minimize(main);
    await waitFor(async () => !(await isMapped(main)), "the main window to be minimised");
  }
}

/** Whether any toast window is on screen now. */
async function toastShown(): Promise<boolean> {
  for (const id of await findWindows("Incoming call")) if (await isMapped(id)) return true;
  return false;
}

/**
 * Looks for a toast on screen until stopped; whether one showed meanwhile.
 * A toast shows within moments of its ring, so watching over the span a
 * ring takes through the service and the pages catches one.
 */
function watchForToast(): { stop(): Promise<boolean> } {
  let seen = false;
  let running = true;
  const loop = (async () => {
    while (running) {
      if (await toastShown()) seen = true;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  return {
    stop: async () => {
      running = false;
      await loop;
      return seen || (await toastShown());
    },
  };
}

describe("the corner pop-up switch", () => {
  let width: number;

  it("switched off in Preferences, the shell leaves the service and a ring shows no toast", async () => {
    await waitFor(() => isMapped(main), "the main window to be shown");
    width = (await windowInfo(main))!.width;
    expect(width).toBe(1280);
    await openPreferences(width);
    await flipSwitch(width, "on");
    await screenshot(main, "corner-popup-off");
    await waitFor(async () => (await listenerSockets(service.url)).length === 0, "the shell's listener to leave the service");

    await putMainOutOfView();
    const watch = watchForToast();
    const ringId = "ring-popup-off";
    await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: "Ada Lovell", caller_number: "+15550100201", external_url: service.callNodeUrl });
    // The pages, which still listen, take the ring up with its call node.
    await waitFor(async () => (await control.ringOps()).some((op) => op.type === "ack_ring" && op.ring_id === ringId), "the pages to acknowledge the ring");
    await control.push({ type: "ring_canceled", ring_id: ringId });
    expect(await watch.stop()).toBe(false);
    expect(await listenerSockets(service.url)).toEqual([]);
    expect(program.running()).toBe(true);
  });

  it("switched on again, the listener comes back and the next ring shows in the toast", async () => {
    const before = lastConnection(await control.socketFrames());
    await makeActive(main);
    await waitFor(() => isMapped(main), "the main window to be shown again");
    await flipSwitch(width, "off");
    await screenshot(main, "corner-popup-on");
    await waitFor(async () => (await listenerSockets(service.url)).length === 1, "the shell's listener back on the service", { timeoutMs: 30_000 });
    expect((await control.socketFrames()).some(({ connection, frame }) => connection > before && frame.type === "authenticate" && frame.token === token)).toBe(true);

    await putMainOutOfView();
    const ringId = "ring-popup-on";
    await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: "Alan Tolland", caller_number: "+15550100202", external_url: service.callNodeUrl });
    const toast = await waitFor(async () => {
      for (const id of await findWindows("Incoming call")) if (await isMapped(id)) return id;
      return null;
    }, "the toast on screen");
    await steadyPicture(toast, drawn);
    await screenshot(toast, "corner-popup-toast");
    await control.push({ type: "ring_canceled", ring_id: ringId });
    await waitFor(async () => !(await isMapped(toast)), "the toast to leave with the withdrawn ring");
    expect(program.running()).toBe(true);
  });
});
