// The real program sits in a real system tray: a left click on its icon
// shows the main window, the right click opens its menu, and "Quit
// Quillmere" there ends the program with status 0, also while its toast
// shows a ring.
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import {
  activeWindow,
  APP_IDENTIFIER,
  clickAt,
  controlApi,
  findWindow,
  lastConnection,
  isMapped,
  launchProgram,
  makePrivateHome,
  openPopupMenu,
  ringListenerConnection,
  screenshot,
  signedInHome,
  startStandIn,
  startTrayHost,
  trayIcon,
  waitFor,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

const ICON_ID = "quillmere-tray";
const LEFT = 1;
const RIGHT = 3;
// The menu's two items, top to bottom: "Open Quillmere", "Quit Quillmere".
const MENU_ITEMS = { open: 0, quit: 1 };

let tray: { stop(): Promise<void> };
let home: PrivateHome | undefined;
let program: RunningProgram | undefined;

beforeAll(async () => {
  tray = await startTrayHost();
});

afterAll(async () => {
  await tray?.stop();
});

afterEach(async () => {
  await program?.kill();
  home?.remove();
  program = undefined;
  home = undefined;
});

// The program started at login (main window hidden), once its icon is in the tray.
async function startInTray(signedIn?: PrivateHome): Promise<{ icon: number; main: number }> {
  home = signedIn ?? makePrivateHome();
  program = launchProgram(home, ["--autostart"]);
  const main = await waitFor(() => findWindow("Quillmere"), "the main window");
  const icon = await waitFor(() => trayIcon(ICON_ID), "the tray icon");
  expect(await isMapped(main)).toBe(false);
  return { icon, main };
}

async function clickIcon(icon: number, button: number) {
  await clickAt(icon, 8, 8, button);
}

// Opens the icon's menu and clicks one of its items.
async function chooseFromMenu(icon: number, item: number, name: string) {
  await clickIcon(icon, RIGHT);
  const menu = await waitFor(() => openPopupMenu(APP_IDENTIFIER), "the tray menu");
  await screenshot(menu.id, name);
  const rowHeight = menu.info.height / Object.keys(MENU_ITEMS).length;
  await clickAt(menu.id, Math.round(menu.info.width / 2), Math.round(rowHeight * (item + 0.5)));
}

describe("tray icon", () => {
  it.each([
    { name: "a left click shows the main window and opens no menu", act: (icon: number) => clickIcon(icon, LEFT) },
    { name: "\"Open Quillmere\" shows the main window", act: (icon: number) => chooseFromMenu(icon, MENU_ITEMS.open, "tray-menu-open") },
  ])("$name", async ({ act }) => {
    const { icon, main } = await startInTray();
    await act(icon);
    await waitFor(() => isMapped(main), "the main window to be shown");
    await waitFor(async () => (await activeWindow()) === main, "the main window to be active");
    expect(await openPopupMenu(APP_IDENTIFIER)).toBeNull();
    expect(program!.running()).toBe(true);
  });

  it("\"Quit Quillmere\" ends the program with status 0", async () => {
    const { icon } = await startInTray();
    await chooseFromMenu(icon, MENU_ITEMS.quit, "tray-menu-quit");
    expect(await program!.waitExit()).toEqual({ code: 0, signal: null });
  });
});

describe("tray icon with a ring on the toast", () => {
  let service: StandIn;

  beforeAll(async () => {
    service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  });

  afterAll(async () => {
    await service?.stop();
  });

  it("\"Quit Quillmere\" closes the toast and the main window and ends with status 0", async () => {
    const control = controlApi(service.url);
    const signedIn = await signedInHome(control);
    const before = lastConnection(await control.socketFrames());
    const { icon } = await startInTray(signedIn.home);
    await waitFor(async () => ringListenerConnection(await control.socketFrames(), signedIn.token, before), "the ring listener", {
      timeoutMs: 30_000,
    });
    await control.push({
      type: "incoming_ring",
      ring_id: "ring-at-quit",
      caller_name: "Grace Holloway",
      caller_number: "+15550100204",
      external_url: service.callNodeUrl,
    });
    const toast = await waitFor(() => findWindow("Incoming call"), "the toast window");
    await waitFor(() => isMapped(toast), "the toast to be shown");

    await chooseFromMenu(icon, MENU_ITEMS.quit, "tray-menu-quit-with-toast");
    expect(await program!.waitExit()).toEqual({ code: 0, signal: null });
    expect(await findWindow("Incoming call")).toBeNull();
  });
});
