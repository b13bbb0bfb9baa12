// The real program, started at login after the user signed in on an earlier
// run, shows a ring the service announces in its corner toast and acts on the
// toast's buttons.
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  activeWindow,
  clickAt,
  controlApi,
  findWindow,
  isAlwaysOnTop,
  isMapped,
  lastConnection,
  launchProgram,
  minimize,
  ringListenerConnection,
  screenshot,
  signedInHome,
  startStandIn,
  TOAST_ACCEPT_AT,
  TOAST_DECLINE_AT,
  TOAST_SIZE,
  toastOffersRing,
  waitFor,
  windowInfo,
  workArea,
  type ControlApi,
  type PrivateHome,
  type RunningProgram,
  type StandIn,
} from "./harness";

const TOAST = { ...TOAST_SIZE, margin: 16 };

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let program: RunningProgram;
let token: string;
let mainWindow: number;

beforeAll(async () => {
  service = await startStandIn({ flags: { enable_desktop_ring_toast: true } });
  control = controlApi(service.url);
  ({ home, token } = await signedInHome(control));
  const before = lastConnection(await control.socketFrames());
  program = launchProgram(home, ["--autostart"]);
  mainWindow = await waitFor(() => findWindow("Quillmere"), "the main window");
  // The hidden pages switch the listener on; the shell then authenticates with the stored token.
  await waitFor(
    async () => ringListenerConnection(await control.socketFrames(), token, before),
    "the ring listener to authenticate",
    { timeoutMs: 30_000 },
  );
  expect(await isMapped(mainWindow)).toBe(false);
});

afterAll(async () => {
  await program?.kill();
  await service?.stop();
  home?.remove();
});

async function pushRing(ringId: string, callerName: string, callerNumber: string) {
  await control.push({
    type: "incoming_ring",
    ring_id: ringId,
    caller_name: callerName,
    caller_number: callerNumber,
    external_url: service.callNodeUrl,
  });
}

// Rings reach the toast only while the main window is out of the user's view.
async function putMainOutOfView() {
  if (await isMapped(mainWindow)) {
    await minimize(mainWindow);
    await waitFor(async () => !(await isMapped(mainWindow)), "the main window to be minimised");
  }
}

async function expectToastShowing(name: string): Promise<number> {
  const toast = await waitFor(() => findWindow("Incoming call"), "the toast window");
  await waitFor(() => isMapped(toast), "the toast to be mapped");
  const area = await workArea();
  const at = { x: area.x + area.width - TOAST.width - TOAST.margin, y: area.y + TOAST.margin };
  // The window manager may place it first and move it after.
  const info = await waitFor(async () => {
    const now = await windowInfo(toast);
    return now && now.x === at.x && now.y === at.y ? now : null;
  }, `the toast at ${at.x},${at.y}`, { timeoutMs: 5_000 }).catch(async () => windowInfo(toast));
  expect(info).toMatchObject({ ...at, width: TOAST.width, height: TOAST.height, mapped: true });
  expect(await isAlwaysOnTop(toast)).toBe(true);
  expect(await activeWindow()).not.toBe(toast);
  // The buttons are drawn where the clicks go: Accept's green, Decline's red.
  await toastOffersRing(toast);
  await screenshot(toast, name);
  return toast;
}

const cases: Array<{
  name: string;
  ring: [string, string, string];
  act: (toast: number, ringId: string) => Promise<void>;
  then: (ringId: string) => Promise<void>;
}> = [
  {
    name: "Accept hides the toast and brings the main window forward",
    ring: ["ring-accept", "Ada Lovell", "+15550100201"],
    act: (toast) => clickAt(toast, TOAST_ACCEPT_AT.x, TOAST_ACCEPT_AT.y),
    then: async () => {
      await waitFor(() => isMapped(mainWindow), "the main window to be shown");
      await waitFor(async () => (await activeWindow()) === mainWindow, "the main window to be active");
    },
  },
  {
    name: "a ring the service withdraws leaves the toast",
    ring: ["ring-withdrawn", "Alan Tolland", "+15550100202"],
    act: (_toast, ringId) => control.push({ type: "ring_canceled", ring_id: ringId }),
    then: async () => {},
  },
  {
    name: "Decline hides the toast and tells the service",
    ring: ["ring-decline", "", "+15550100203"],
    act: (toast) => clickAt(toast, TOAST_DECLINE_AT.x, TOAST_DECLINE_AT.y),
    then: async (ringId) => {
      await waitFor(
        async () => (await control.socketFrames()).some(({ frame }) => frame.type === "reject_ring" && frame.ring_id === ringId),
        "the reject_ring frame",
      );
    },
  },
];

describe("incoming-call toast", () => {
  it.each(cases)("$name", async ({ ring, act, then }) => {
    const [ringId, callerName, callerNumber] = ring;
    await putMainOutOfView();
    await pushRing(ringId, callerName, callerNumber);
    const toast = await expectToastShowing(`toast-${ringId}`);
    await act(toast, ringId);
    await waitFor(async () => !(await isMapped(toast)), "the toast to be hidden");
    await then(ringId);
    expect(program.running()).toBe(true);
  });
});
