// The receptionist's live preview in the real program: its voice capture is
// the web view's own microphone (granted to the main window's pages, audio
// only), so against a private PulseAudio daemon (a sine microphone, a
// null-sink speaker) the stand-in's preview runner receives the
// microphone's frames, the receptionist's voice plays on the speaker (the
// web engine's audio context, on the default speaker: it cannot choose
// one), and End releases the microphone.
import { afterEach, beforeEach, expect, it } from "vitest";
import {
  callNetwork,
  clickAt,
  controlApi,
  findWindow,
  isMapped,
  launchProgram,
  makeActive,
  pixelAt,
  pressKey,
  screenshot,
  signedInHome,
  startPulse,
  startStandIn,
  steadyPicture,
  waitFor,
  type ControlApi,
  type PrivateHome,
  type PrivatePulse,
  type RunningProgram,
  type StandIn,
} from "./harness";
import { evaluateInPage, freePort, inspectorEnv } from "./harness/inspector";
import { scriptPreview, standInPreviews } from "./harness/receptionist-preview";

// Points of the main window (1280 × 832) on the way to the preview: the
// settings dialog's "Numbers", the numbers list's "Main line", the number
// page's "AI receptionist" Configure (scrolled to its end), the editor's
// preview pill, the panel's "Answering directly" and its "End call".
const WIDTH = 1280;
const NUMBERS_TAB = { x: 155, y: 454 };
const MAIN_LINE = { x: 500, y: 268 };
const NUMBER_PAGE_BODY = { x: 780, y: 500 };
const RECEPTIONIST_CONFIGURE = { x: 1065, y: 377 };
const PREVIEW_PILL = { x: 480, y: 748 };
const ANSWERING_DIRECTLY = { x: 560, y: 611 };
const END_CALL = { x: 688, y: 743 };
// What shows each step has landed: the selected tab, "Buy number", the
// number page's scroll bar at its end, the editor's "Save". The panel's own
// steps are read in the page (panelPhase below).
const ACCOUNT_TAB_SELECTED = { x: 220, y: 112 };
const NUMBERS_TAB_SELECTED = { x: 300, y: 454 };
const BUY_NUMBER = { x: 1093, y: 127 };
const SCROLLED_TO_END = { x: 1196, y: 718 };
const SAVE = { x: 1135, y: 752 };
const MAIN_PAGE = "quillmere://localhost/";
const TOAST_PAGE = "incoming-call";

let service: StandIn;
let control: ControlApi;
let home: PrivateHome;
let pulse: PrivatePulse;
let program: RunningProgram;
let main: number;
let inspector: number;

// Each try of the case starts its own daemon, stand-in and program: a retry
// begins where a user would, not in the dialog a failed try left open.
beforeEach(async () => {
  await callNetwork();
  pulse = await startPulse();
  service = await startStandIn();
  control = controlApi(service.url);
  ({ home } = await signedInHome(control));
  inspector = await freePort();
  const withPulse: PrivateHome = { ...home, env: () => ({ ...home.env(), ...pulse.env, ...inspectorEnv(inspector) }) };
  program = launchProgram(withPulse);
  main = await waitFor(() => findWindow("Quillmere"), "the main window");
  await waitFor(() => isMapped(main), "the main window to be shown");
});

afterEach(async () => {
  await program?.kill();
  await service?.stop();
  await pulse?.stop();
  home?.remove();
});

const rgb = (hex: string | null) => (hex ? [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)) : [0, 0, 0]) as [number, number, number];
const near = (hex: string | null, want: string, by = 12) => {
  const [a, b] = [rgb(hex), rgb(want)];
  return a.every((v, i) => Math.abs(v - b[i]!) <= by);
};
const isBlue = (hex: string | null) => {
  const [r, g, b] = rgb(hex);
  return b > 180 && r < 90 && g < 120;
};
const isRed = (hex: string | null) => {
  const [r, g, b] = rgb(hex);
  return r > 180 && g < 90 && b < 90;
};
const at = (point: { x: number; y: number }) => pixelAt(main, point.x, point.y, WIDTH);

/**
 * The preview panel's phase once it is in the page at rest (its opening
 * animation over), read in the page through the web engine's inspector; null
 * before. On a loaded machine the engine has been seen to keep the window's
 * picture at a frame from the panel's opening, a fraction of a pixel off, for
 * as long as nothing else on the page changes, while the panel has long been
 * open and takes clicks: its picture says nothing about its state.
 */
const panelPhase = () =>
  evaluateInPage<string | null>(
    inspector,
    MAIN_PAGE,
    TOAST_PAGE,
    `(() => { const panel = document.querySelector('section[aria-label="Preview"]'); return panel && panel.getAnimations().length === 0 ? panel.dataset.previewPhase : null; })()`,
  ).catch(() => null);

/** Waits until the pixel at `point` passes `test`, with a screenshot when it never does. */
// Each step waits with a limit a loaded two-core machine meets: there the
// web engine draws in software beside everything else, and a step that
// takes 2 s on a quiet machine has been seen to take 40.
const STEP_MS = 90_000;

async function shows(what: string, point: { x: number; y: number }, test: (hex: string | null) => boolean, timeoutMs = STEP_MS) {
  try {
    await waitFor(async () => test(await at(point)), what, { timeoutMs, intervalMs: 200 });
  } catch (error) {
    await screenshot(main, `receptionist-preview-${what.replace(/\W+/g, "-")}`).catch(() => undefined);
    throw error;
  }
}

async function openPreviewPanel() {
  await steadyPicture(main, (pixels) => pixels.length > 0);
  await makeActive(main);
  // mod+, opens the settings dialog once the page listens; pressed again only
  // after a while without it, since a second press could close it.
  let pressed = 0;
  await waitFor(
    async () => {
      if (near(await at(ACCOUNT_TAB_SELECTED), "#e6ebf3")) return true;
      if (Date.now() - pressed > 5_000) {
        await pressKey("ctrl+comma");
        pressed = Date.now();
      }
      return false;
    },
    "the settings dialog",
    { timeoutMs: STEP_MS, intervalMs: 250 },
  );
  await clickAt(main, NUMBERS_TAB.x, NUMBERS_TAB.y);
  await shows("the numbers list", BUY_NUMBER, isBlue);
  await clickAt(main, MAIN_LINE.x, MAIN_LINE.y);
  await shows("the number page", BUY_NUMBER, (hex) => !isBlue(hex));
  await shows("the numbers tab still chosen", NUMBERS_TAB_SELECTED, (hex) => near(hex, "#e6ebf3"));
  await steadyPicture(main);
  await waitFor(
    async () => {
      await clickAt(main, NUMBER_PAGE_BODY.x, NUMBER_PAGE_BODY.y, 5);
      return near(await at(SCROLLED_TO_END), "#cccccc", 24);
    },
    "the number page scrolled to its end",
    { timeoutMs: STEP_MS, intervalMs: 150 },
  );
  // The bar reaches the end a few steps before the page does.
  for (let i = 0; i < 3; i++) await clickAt(main, NUMBER_PAGE_BODY.x, NUMBER_PAGE_BODY.y, 5);
  await steadyPicture(main);
  await clickAt(main, RECEPTIONIST_CONFIGURE.x, RECEPTIONIST_CONFIGURE.y);
  await shows("the receptionist's editor", SAVE, isBlue);
  // The pill's orb never stops moving: no steady picture from here on. A
  // click that came before the pill took clicks is made again.
  await clickUntil("the preview panel", PREVIEW_PILL, async () => (await panelPhase()) === "ready");
}

async function clickUntil(what: string, point: { x: number; y: number }, done: () => Promise<boolean>) {
  let clicked = 0;
  try {
    await waitFor(
      async () => {
        if (await done()) return true;
        if (Date.now() - clicked > 3_000) {
          await clickAt(main, point.x, point.y);
          clicked = Date.now();
        }
        return false;
      },
      what,
      { timeoutMs: STEP_MS, intervalMs: 250 },
    );
  } catch (error) {
    await screenshot(main, `receptionist-preview-${what.replace(/\W+/g, "-")}`).catch(() => undefined);
    throw error;
  }
}

it("a preview in the shell sends the microphone's frames, plays the receptionist, and End releases the microphone", async () => {
  // The sine microphone is steady: it would interrupt the receptionist at every onset.
  await scriptPreview(service.url, { interrupts: false });
  await openPreviewPanel();
  expect(await pulse.recordingStreams()).toBe(0);
  await clickUntil("the preview to start", ANSWERING_DIRECTLY, async () => (await standInPreviews(service.url)).length > 0);
  await shows("the live preview's End call", END_CALL, isRed);

  // The runner receives 40 ms frames of 16-bit samples at its 16 kHz, with sound in them.
  const preview = await waitFor(
    async () => {
      const latest = (await standInPreviews(service.url)).at(-1);
      return latest && latest.received >= 50 && latest.loud >= 3 ? latest : null;
    },
    "the runner to receive the microphone's frames",
    { timeoutMs: STEP_MS, intervalMs: 250 },
  );
  expect(preview.opening).toBe("direct");
  expect(preview.sizes).toEqual([1280]);
  expect(preview.bad).toBe(0);
  expect(await pulse.recordingStreams()).toBe(1);
  // The receptionist's tone plays on the speaker.
  await waitFor(async () => (await pulse.speakerRms(400)) > 0.05, "the receptionist's voice on the speaker", { timeoutMs: STEP_MS });
  await screenshot(main, "receptionist-preview-live");

  await clickAt(main, END_CALL.x, END_CALL.y);
  // Nothing moves on the ended panel: its picture may trail, as the opening's can.
  await waitFor(async () => (await panelPhase()) === "ended", "the ended preview", { timeoutMs: STEP_MS, intervalMs: 250 });
  await waitFor(async () => (await standInPreviews(service.url)).at(-1)?.ended === true, "the runner to hear the end", { timeoutMs: STEP_MS });
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", { timeoutMs: STEP_MS });
  await screenshot(main, "receptionist-preview-ended");
}, 600_000);
