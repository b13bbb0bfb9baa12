// A ring accepted in the real program's toast comes to the main window's
// call window. The program runs as on a machine without the media elements
// its native call legs need, and its window has no WebRTC, so the call
// window says calls can't start here, on that caller, without asking the
// call node for the ring; Dismiss (Enter on its focused button) closes it.
import { afterAll, beforeAll, expect, it } from "vitest";
import {
  activeWindow,
  clickAt,
  controlApi,
  findWindow,
  isMapped,
  lastConnection,
  launchProgram,
  minimize,
  pressKey,
  ringListenerConnection,
  screenshot,
  signedInHome,
  startStandIn,
  steadyPicture,
  TOAST_ACCEPT_AT,
  toastOffersRing,
  waitFor,
  windowInfo,
  withoutCallPlugins,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let mainWindow: number;

beforeAll(async () => {
  service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  control = controlApi(service.url);
  let token: string;
  ({ home, token } = await signedInHome(control));
  home = withoutCallPlugins(home);
  const before = lastConnection(await control.socketFrames());
  program = launchProgram(home, ["--autostart"]);
  mainWindow = await waitFor(() => findWindow("Quillmere"), "the main window");
  await waitFor(async () => ringListenerConnection(await control.socketFrames(), token, before), "the ring listener to authenticate", { timeoutMs: 30_000 });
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

/** Mean brightness of a band of the window's left edge (the sidebar): the call window's backdrop dims it. */
function leftEdgeBrightness(pixels: Buffer, width: number, height: number): number {
  let sum = 0;
  let count = 0;
  for (let y = Math.floor(height * 0.3); y < Math.floor(height * 0.7); y += 4) {
    for (let x = 2; x < 40; x += 4) {
      const at = (y * width + x) * 3;
      sum += pixels[at]! + pixels[at + 1]! + pixels[at + 2]!;
      count += 1;
    }
  }
  return sum / count / 3;
}

it("Accept in the toast brings the main window with the call window on that caller, saying calls can't start here", async () => {
  if (await isMapped(mainWindow)) {
    await minimize(mainWindow);
    await waitFor(async () => !(await isMapped(mainWindow)), "the main window to be minimised");
  }
  const ringId = "ring-desktop-window";
  await control.push({ type: "incoming_ring", ring_id: ringId, caller_name: "Ada Lovell", caller_number: "+15550100201", external_url: service.callNodeUrl });
  const toast = await waitFor(() => findWindow("Incoming call"), "the toast window");
  await waitFor(() => isMapped(toast), "the toast to be mapped");
  await toastOffersRing(toast);
  await clickAt(toast, TOAST_ACCEPT_AT.x, TOAST_ACCEPT_AT.y);
  await waitFor(async () => !(await isMapped(toast)), "the toast to be hidden");
  await waitFor(() => isMapped(mainWindow), "the main window to be shown");
  await waitFor(async () => (await activeWindow()) === mainWindow, "the main window to be active");

  const info = (await windowInfo(mainWindow))!;
  const brightness = (pixels: Buffer) => leftEdgeBrightness(pixels, info.width, info.height);
  // The light sidebar is near white; under the call window's backdrop it is a mid grey.
  await waitFor(async () => {
    const pixels = await steadyPicture(mainWindow, drawn);
    return brightness(pixels) < 215;
  }, "the call window over a dimmed page", { timeoutMs: 20_000 });
  await screenshot(mainWindow, "call-window-calls-unsupported");

  // The ring was never asked for: this window cannot carry the call.
  const ops = await control.ringOps();
  expect(ops.filter((op) => op.type === "acquire_ring")).toEqual([]);

  // Dismiss has the focus.
  await pressKey("Return");
  await waitFor(async () => brightness(await steadyPicture(mainWindow, drawn)) > 225, "the call window and its backdrop to go");
  await screenshot(mainWindow, "call-window-dismissed");
  expect(program.running()).toBe(true);
});
