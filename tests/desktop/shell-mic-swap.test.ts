// A microphone chosen in the call's device menu during a call in the real
// program: the shell's native leg swaps onto it without renegotiating. The
// private PulseAudio daemon has two sine microphones; the first is muted in
// the daemon once the peer has heard it, so whatever the peer hears after
// the swap comes from the second. Mute then gives the peer silence and
// Unmute the second microphone's tone again. With both microphones playing,
// a change hands over without a gap the peer can hear: the chosen one starts
// beside the one in use and takes over with its first audio.
import { expect, it } from "vitest";
import {
  clickAt,
  isMapped,
  minimize,
  peerAudio,
  pixelAt,
  pressKey,
  PULSE_MIC,
  screenshot,
  startCallProgram,
  waitFor,
  windowInfo,
  type CallProgram,
  type ControlApi,
  type PrivatePulse,
  type RunningProgram,
} from "./harness";
import { callProgramPerTry } from "./harness/program-per-try";

const SECOND_MIC = "call_mic_headset";
const SECOND_MIC_NAME = "Headset";
// Not the peer's own tone: the call's echo cancellation hears the peer's tone
// on the speaker, and a microphone playing the same steady tone is, to it, that
// tone's echo, which it removes (in some runs at once, in others after a while).
const SECOND_MIC_HZ = 660;

const HIDE_KEYPAD_AT = { x: 490, y: 139 };
// The call window's controls once the keypad is hidden.
const MUTE_AT = { x: 530, y: 238 };
const MORE_AT = { x: 706, y: 238 };
const HANG_UP_AT = { x: 750, y: 238 };
// The More menu (over the page's dimmed header while open), its "Audio
// settings" submenu, the level bar's track and start, and the second
// microphone's item.
const MENU_PROBE = { x: 700, y: 100 };
const AUDIO_SETTINGS_AT = { x: 585, y: 196 };
const LEVEL_TRACK_AT = { x: 850, y: 214 };
const LEVEL_FILL_AT = { x: 740, y: 214 };
const FIRST_MIC_AT = { x: 760, y: 237 };
const SECOND_MIC_AT = { x: 760, y: 265 };

let calls: CallProgram;
let control: ControlApi;
let pulse: PrivatePulse;
let program: RunningProgram;
let mainWindow: number;

callProgramPerTry(
  () => startCallProgram({ extraMics: [{ name: SECOND_MIC, frequency: SECOND_MIC_HZ, description: SECOND_MIC_NAME }] }),
  (started) => {
    calls = started;
    ({ control, pulse, program, mainWindow } = calls);
  },
);

// What the peer hears, counted from a mark.
const peer = peerAudio(() => calls.latestCall());

const rgb = (hex: string | null) => (hex ? [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16)) : null);
const isWhite = (hex: string | null) => hex === "#ffffff";
// The level bar's empty track: a light warm grey.
const isTrack = (hex: string | null) => {
  const c = rgb(hex);
  return !!c && c.every((v) => v > 215 && v < 240);
};
const isGreen = (hex: string | null) => {
  const c = rgb(hex);
  return !!c && c[1]! > 100 && c[1]! > c[0]! + 40 && c[1]! > c[2]! + 20;
};
const isRed = (hex: string | null) => {
  if (!hex) return false;
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return r! > 180 && g! < 90 && b! < 90;
};

/** A pixel's colour in the main window. */
const colour = async (x: number, y: number) => pixelAt(mainWindow, x, y, (await windowInfo(mainWindow))!.width);

/** Hides the call's keypad and waits for its controls. */
async function showControls() {
  await clickAt(mainWindow, HIDE_KEYPAD_AT.x, HIDE_KEYPAD_AT.y);
  await waitFor(async () => isRed(await colour(HANG_UP_AT.x - 12, HANG_UP_AT.y)), "the call controls");
}

/** More → Audio settings: the device menu, as a user opens it. */
async function openDeviceMenu() {
  await clickAt(mainWindow, MORE_AT.x, MORE_AT.y);
  await waitFor(async () => isWhite(await colour(MENU_PROBE.x, MENU_PROBE.y)), "the call's More menu");
  await clickAt(mainWindow, AUDIO_SETTINGS_AT.x, AUDIO_SETTINGS_AT.y);
  await waitFor(async () => isTrack(await colour(LEVEL_TRACK_AT.x, LEVEL_TRACK_AT.y)), "the device menu with its level bar");
}

async function closeMenus() {
  await waitFor(
    async () => {
      if (!isWhite(await colour(MENU_PROBE.x, MENU_PROBE.y))) return true;
      await pressKey("Escape");
      return false;
    },
    "the menus to close",
  );
}

it("a microphone chosen in the call's device menu reaches the peer; Mute and Unmute hold on it", async () => {
  await calls.ringAndAccept({ ringId: "ring-mic-swap", callerName: "Ada Lovell", callerNumber: "+15550100202" });

  // The call starts on the daemon's default microphone.
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the first microphone", { timeoutMs: 45_000, intervalMs: 250 });
  expect(await pulse.recordingSources()).toEqual([PULSE_MIC]);

  // With the first microphone muted in the daemon the peer hears nothing.
  await pulse.muteSource(PULSE_MIC, true);
  peer.reset();
  await waitFor(() => peer.quietFor(50), "the peer to hear the first microphone go quiet", { timeoutMs: 20_000, intervalMs: 250 });

  await showControls();
  await screenshot(mainWindow, "shell-mic-swap-controls");

  // More → Audio settings → the second microphone, as a user picks it.
  await openDeviceMenu();
  await screenshot(mainWindow, "shell-mic-swap-menu");
  await clickAt(mainWindow, SECOND_MIC_AT.x, SECOND_MIC_AT.y);
  await waitFor(async () => (await pulse.recordingSources()).join() === SECOND_MIC, "the leg to record from the second microphone", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  // The level bar shows what the shell measures on the second microphone.
  await waitFor(async () => isGreen(await colour(LEVEL_FILL_AT.x, LEVEL_FILL_AT.y)), "the level bar to show the second microphone", {
    timeoutMs: 10_000,
  });
  await screenshot(mainWindow, "shell-mic-swap-chosen");

  // The peer hears the second microphone: the first is still muted in the daemon.
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the second microphone", { timeoutMs: 20_000, intervalMs: 250 });
  await closeMenus();

  await clickAt(mainWindow, MUTE_AT.x, MUTE_AT.y);
  peer.reset();
  await waitFor(() => peer.quietFor(50), "the peer to hear silence", { timeoutMs: 20_000, intervalMs: 250 });
  await clickAt(mainWindow, MUTE_AT.x, MUTE_AT.y);
  peer.reset();
  await waitFor(() => peer.heardFor(50), "the peer to hear the second microphone again", { timeoutMs: 20_000, intervalMs: 250 });
  expect(await pulse.recordingSources()).toEqual([SECOND_MIC]);

  await clickAt(mainWindow, HANG_UP_AT.x, HANG_UP_AT.y);
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", { timeoutMs: 10_000, intervalMs: 100 });
  expect(program.running()).toBe(true);
});

it("a microphone changed while both are live hands over without a gap", async () => {
  await pulse.muteSource(PULSE_MIC, false);
  // The toast is for a ring while the main window is away.
  if (await isMapped(mainWindow)) {
    await minimize(mainWindow);
    await waitFor(async () => !(await isMapped(mainWindow)), "the main window to be minimised");
  }
  await calls.ringAndAccept({ ringId: "ring-mic-handover", callerName: "Alan Tolland", callerNumber: "+15550100203" });
  await waitFor(async () => (await calls.latestCall())?.ring_id === "ring-mic-handover", "the second call");
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the call's microphone", { timeoutMs: 45_000, intervalMs: 250 });
  const [from] = await pulse.recordingSources();
  const [to, at] = from === SECOND_MIC ? [PULSE_MIC, FIRST_MIC_AT] : [SECOND_MIC, SECOND_MIC_AT];

  await showControls();
  await openDeviceMenu();
  const chosenAt = Date.now();
  await clickAt(mainWindow, at.x, at.y);
  await waitFor(async () => (await pulse.recordingSources()).join() === to, "the leg to record from the chosen microphone only", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the chosen microphone", { timeoutMs: 20_000, intervalMs: 250 });
  // Both microphones play a tone: any silence the peer heard since the choice is the handover's.
  const runs = ((await calls.latestCall())?.audio?.silentRuns ?? []).filter((run) => run.at >= chosenAt - 50);
  const longestMs = Math.max(0, ...runs.map((run) => run.frames * 10));
  expect(longestMs).toBeLessThan(60);
  await closeMenus();
  await clickAt(mainWindow, HANG_UP_AT.x, HANG_UP_AT.y);
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", { timeoutMs: 10_000, intervalMs: 100 });
});
