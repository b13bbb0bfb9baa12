// The main road through the real program under Xvfb: sign in on the compact
// window, the expanded home with the session stored and start at login on,
// the ring listener on the stand-in's socket, a ring on the toast while the
// main window sits in the tray, Accept bringing the main window forward and
// the home taking the ring, then signing out back to the compact window. The
// program runs as on a machine without its call legs' media elements, so the
// ring ends at the call window's "can't start here" (the call itself:
// shell-call-audio.test.ts).
import { readFile, stat } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  activeWindow,
  APP_IDENTIFIER,
  clickAt,
  controlApi,
  findWindows,
  launchProgram,
  makeActive,
  makePrivateHome,
  pressKey,
  programPath,
  screenshot,
  SESSION_FILE_NAME,
  startStandIn,
  steadyPicture,
  toastOffersRing,
  typeText,
  waitFor,
  windowInfo,
  withoutCallPlugins,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";
import { listenerSockets } from "./road/sockets";
import { isFixedSize, sizeHints } from "./road/x11-hints";

const DEMO = { email: "demo@quillmere.test", password: "demo-password" };
const FIRST = { ring_id: "ring-road-1", caller_name: "Ada Lovell", caller_number: "+15550100201" };
const SECOND = { ring_id: "ring-road-2", caller_name: "Alan Tolland", caller_number: "+15550100202" };

let home: PrivateHome;
let standIn: StandIn;
let control: ControlApi;
let program: RunningProgram;

beforeAll(async () => {
  standIn = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  control = controlApi(standIn.url);
  home = withoutCallPlugins(makePrivateHome());
  program = launchProgram(home);
});

afterAll(async () => {
  await program?.kill();
  await standIn?.stop();
  home?.remove();
});

const sessionFile = () => join(home.dataHome, APP_IDENTIFIER, SESSION_FILE_NAME);
const autostartFile = () => join(home.configHome, "autostart", `${APP_IDENTIFIER}.desktop`);
const exists = (path: string) => stat(path).then(() => true, () => false);
const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");

/** The window titled `title` once it is on screen. */
async function shownWindow(title: string): Promise<number> {
  return waitFor(async () => {
    for (const id of await findWindows(title)) if ((await windowInfo(id))?.mapped) return id;
    return null;
  }, `window "${title}" on screen`);
}

async function requested(operation: string): Promise<boolean> {
  return ((await control.requests()) as Array<{ operation?: string }>).some((r) => r.operation === operation);
}

async function acksFor(ringId: string): Promise<number> {
  return (await control.callNodeAcks()).filter((a) => a.ring_id === ringId).length;
}

async function layout(id: number, fixed: boolean, width: number) {
  return waitFor(async () => {
    const info = await windowInfo(id);
    const hints = await sizeHints(id);
    return info && isFixedSize(hints) === fixed && info.width === width ? { info, hints } : null;
  }, fixed ? "the compact layout" : "the expanded layout");
}

// A picture with more than the page's background colour: the page has drawn its content.
const drawn = (pixels: Buffer) => {
  for (let at = 3; at < pixels.length; at += 3) if (pixels.compare(pixels, 0, 3, at, at + 3) !== 0) return true;
  return false;
};

// Mean brightness of a picture: the call window's backdrop dims the page.
const brightness = (pixels: Buffer) => {
  let sum = 0;
  for (let at = 0; at < pixels.length; at += 30) sum += pixels[at]!;
  return sum / (pixels.length / 30);
};

// The expanded window's call window on a blocked call: "Calls can't start
// here" in red above the number, and the focus ring drawn around Dismiss
// below the explanation.
const EXPANDED_WIDTH = 1280;
const someIn = (pixels: Buffer, box: { x: number; y: number; w: number; h: number }, is: (r: number, g: number, b: number) => boolean) => {
  for (let y = box.y; y < box.y + box.h; y++) {
    for (let x = box.x; x < box.x + box.w; x++) {
      const at = (y * EXPANDED_WIDTH + x) * 3;
      if (is(pixels[at]!, pixels[at + 1]!, pixels[at + 2]!)) return true;
    }
  }
  return false;
};
const BLOCKED_TITLE = { x: 560, y: 312, w: 160, h: 20 };
const DISMISS_RING = { x: 590, y: 424, w: 100, h: 50 };
const blockedWithDismissFocused = (pixels: Buffer) =>
  pixels.length >= EXPANDED_WIDTH * 832 * 3 &&
  someIn(pixels, BLOCKED_TITLE, (r, g, b) => r > 180 && g < 90 && b < 90) &&
  someIn(pixels, DISMISS_RING, (r, g, b) => b > 180 && r < 80 && g > 60 && g < 120);

describe("the main road of the shell", () => {
  let main: number;

  it("starts on the compact sign-in window", async () => {
    main = await shownWindow("Quillmere");
    const { info, hints } = await layout(main, true, 420);
    expect([info.width, info.height]).toEqual([420, 560]);
    expect(hints.min).toEqual([420, 560]);
    await waitFor(() => requested("publicHandler"), "the sign-in page's configuration request");
    await steadyPicture(main, drawn);
    expect(await exists(sessionFile())).toBe(false);
    await screenshot(main, "road-1-sign-in");
  });

  it("signs in by typing into the page and turns into the expanded home", async () => {
    await makeActive(main);
    // Nothing has the page's focus yet: Tab enters the page at its first
    // field (the e-mail; the desktop shell shows no header), a second Tab
    // moves to the password.
    await pressKey("Tab");
    await typeText(DEMO.email);
    await pressKey("Tab");
    await typeText(DEMO.password);
    // Return sends the form only once its button is enabled (after the local
    // wipe); before that it does nothing, so it is pressed again.
    await waitFor(
      async () => {
        if (await requested("loginWithPassword")) return true;
        await pressKey("Return");
        return false;
      },
      "the sign-in request",
      { intervalMs: 500 },
    );

    const { info, hints } = await layout(main, false, 1280);
    expect([info.width, info.height]).toEqual([1280, 832]);
    expect(hints).toEqual({ min: [940, 640], max: null });

    expect((await stat(sessionFile())).mode & 0o777).toBe(0o600);
    expect(JSON.parse(await readFile(sessionFile(), "utf8"))).toEqual({ base_url: standIn.url, token: expect.any(String) });
    expect(await readFile(autostartFile(), "utf8")).toMatch(new RegExp(`^Exec=${escaped(programPath)} --autostart$`, "m"));
    await steadyPicture(main, drawn);
    await screenshot(main, "road-2-home");
  });

  it("connects the shell's ring listener to the stand-in's socket", async () => {
    await waitFor(async () => (await listenerSockets(standIn.url)).length === 1, "the shell's listener authenticated on /ws");
  });

  it("shows a ring on the toast while the main window sits in the tray", async () => {
    // Closing the main window (the window manager's close key) hides it.
    await makeActive(main);
    await pressKey("alt+F4");
    await waitFor(async () => !(await windowInfo(main))?.mapped, "the main window hidden");
    expect(program.running()).toBe(true);

    await control.push({ type: "incoming_ring", ...FIRST, external_url: standIn.callNodeUrl });
    const toast = await shownWindow("Incoming call");
    const info = (await windowInfo(toast))!;
    expect([info.x, info.y, info.width, info.height]).toEqual([1920 - 340 - 16, 16, 340, 132]);
    // The shell watches the ring on its call node while it waits.
    await waitFor(async () => (await acksFor(FIRST.ring_id)) >= 1, "the ring watch's first status query");
    await toastOffersRing(toast);
    await screenshot(toast, "road-3-toast");
  });

  it("Accept brings the main window forward and the home takes the ring", async () => {
    const [toast] = await findWindows("Incoming call");
    // Accept: the right-hand button along the card's bottom edge.
    await clickAt(toast!, 255, 99);
    await waitFor(async () => (await windowInfo(main))?.mapped && (await activeWindow()) === main, "the main window on screen and active");
    await waitFor(async () => !(await windowInfo(toast!))?.mapped, "the toast hidden");

    // An accepted ring that nobody took stays live, and its watch asks its
    // node every 2 s; once the home has taken it, the watch ends at its next
    // turn. A second ring's watch runs on the same period, so two queries for
    // it span at least one turn of the first ring's watch: no more than the
    // one query that may already have been under way for the first ring.
    const atAccept = await acksFor(FIRST.ring_id);
    await control.push({ type: "incoming_ring", ...SECOND, external_url: standIn.callNodeUrl });
    await waitFor(async () => (await acksFor(SECOND.ring_id)) >= 2, "two status queries for the second ring");
    expect(await acksFor(FIRST.ring_id)).toBeLessThanOrEqual(atAccept + 1);
    // The second ring goes again: a ring on offer would take the call window
    // from the blocked call until it is answered or withdrawn.
    await control.ringStatus(SECOND.ring_id, "ended");
    await control.push({ type: "ring_canceled", ring_id: SECOND.ring_id });
    await screenshot(main, "road-4-after-accept");
  });

  it("the home's call window says calls can't start here until dismissed", async () => {
    await makeActive(main);
    // The call window is back on the blocked call once the second ring has
    // gone from it, with Dismiss focused (the window came back from the
    // tray, where Alt+F4 sent it): Return there dismisses it, the window and
    // its backdrop go, and the page brightens.
    const dimmed = await steadyPicture(main, (pixels) => drawn(pixels) && blockedWithDismissFocused(pixels));
    await pressKey("Return");
    await waitFor(async () => {
      const now = await steadyPicture(main, drawn);
      return brightness(now) > brightness(dimmed) + 10;
    }, "the call window dismissed");
  });

  it("signs out from the page back to the compact window", async () => {
    await makeActive(main);
    // "Logout" in the sidebar's footer: the row above the version line at
    // the bottom of the expanded 1280 × 832 window.
    await clickAt(main, 64, 785);
    const { info } = await layout(main, true, 420);
    expect([info.width, info.height]).toEqual([420, 560]);
    await waitFor(async () => !(await exists(sessionFile())), "the session file removed");
    expect(await exists(autostartFile())).toBe(false);
    await steadyPicture(main, drawn);
    await screenshot(main, "road-5-signed-out");
  });

  // The listener's socket must not outlive the session in a web-engine
  // helper process started meanwhile (sign-out reloads the page).
  it("ends the shell's listener session after the sign-out", async () => {
    await waitFor(async () => (await listenerSockets(standIn.url)).length === 0, "the shell's listener gone", { timeoutMs: 10_000 });
  });
});
