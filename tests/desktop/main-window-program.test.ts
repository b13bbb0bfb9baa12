// The main window as the desktop program: its pages sign in as the desktop
// program (not as one more browser), and the window comes back where the
// user left it after Accept on the toast.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  activeWindow,
  clickAt,
  controlApi,
  findWindow,
  isMapped,
  lastConnection,
  launchProgram,
  makeActive,
  pressKey,
  ringListenerConnection,
  signedInHome,
  startStandIn,
  TOAST_ACCEPT_AT,
  toastOffersRing,
  waitFor,
  windowInfo,
  x11Tool,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let main: number;
let signInRequests: Array<{ path?: string; query?: Record<string, string>; body?: Record<string, unknown> }>;

beforeAll(async () => {
  service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  control = controlApi(service.url);
  let token: string;
  ({ home, token } = await signedInHome(control));
  signInRequests = (await control.requests()) as typeof signInRequests;
  const before = lastConnection(await control.socketFrames());
  program = launchProgram(home);
  main = await waitFor(() => findWindow("Quillmere"), "the main window");
  await waitFor(() => isMapped(main), "the main window to be shown");
  await waitFor(async () => ringListenerConnection(await control.socketFrames(), token, before), "the ring listener to authenticate", {
    timeoutMs: 30_000,
  });
});

afterAll(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
});

describe("the pages inside the program", () => {
  it("sign in as the desktop program", () => {
    const login = signInRequests.find((r) => r.path === "/auth/login-with-password");
    expect(login?.body?.client_type).toBe("windows");
    const config = signInRequests.find((r) => r.path === "/runtime-config/public");
    expect(config?.query?.client_type).toBe("windows");
  });
});

describe("the main window", () => {
  it("comes back where the user left it after Accept on the toast", async () => {
    await makeActive(main);
    await x11Tool("xdotool", ["windowmove", "--sync", String(main), "333", "222"]);
    const left = await waitFor(async () => {
      const info = await windowInfo(main);
      return info && Math.abs(info.x - 333) < 60 && Math.abs(info.y - 222) < 60 ? info : null;
    }, "the main window at its new place");
    // Closed with the window manager's close key: hidden in the tray.
    await pressKey("alt+F4");
    await waitFor(async () => !(await isMapped(main)), "the main window hidden");

    await control.push({ type: "incoming_ring", ring_id: "ring-window-place", caller_name: "Ada Lovell", caller_number: "+15550100201", external_url: service.callNodeUrl });
    const toast = await waitFor(() => findWindow("Incoming call"), "the toast window");
    await waitFor(() => isMapped(toast), "the toast to be mapped");
    await toastOffersRing(toast);
    await clickAt(toast, TOAST_ACCEPT_AT.x, TOAST_ACCEPT_AT.y);
    await waitFor(async () => (await isMapped(main)) && (await activeWindow()) === main, "the main window back and active");
    const back = (await windowInfo(main))!;
    expect({ x: back.x, y: back.y }).toEqual({ x: left.x, y: left.y });
  });
});
