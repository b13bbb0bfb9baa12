// A ring accepted in the real program's toast becomes a call with two-way
// audio on the shell's native leg: a private PulseAudio daemon gives the
// program a sine microphone and a null-sink speaker, the stand-in's WebRTC
// peer answers with a tone. The peer hears the microphone, the speaker plays
// the tone, Mute gives the peer silence until Unmute, and Hang up releases
// the microphone and the speaker; a number dialled from the dialer does the
// same.
import { expect, it } from "vitest";
import {
  clickAt,
  pixelAt,
  windowInfo,
  isMapped,
  makeActive,
  minimize,
  peerAudio,
  pressKey,
  sayingPagesStack,
  typeText,
  screenshot,
  startCallProgram,
  steadyPicture,
  waitFor,
  type CallProgram,
  type ControlApi,
  type PrivatePulse,
  type RunningProgram,
} from "./harness";
import { callProgramPerTry } from "./harness/program-per-try";

const HIDE_KEYPAD_AT = { x: 490, y: 139 };
// The dialer's call button, and Hang up under the keypad of a call.
const DIAL_AT = { x: 466, y: 583 };
const KEYPAD_HANG_UP_AT = { x: 640, y: 542 };
// The call window's controls once the keypad is hidden.
const MUTE_AT = { x: 530, y: 238 };
const HANG_UP_AT = { x: 750, y: 238 };

let calls: CallProgram;
let control: ControlApi;
let pulse: PrivatePulse;
let program: RunningProgram;
let mainWindow: number;

callProgramPerTry(startCallProgram, (started) => {
  calls = started;
  ({ control, pulse, program, mainWindow } = calls);
});

// "#rrggbb": the hang-up button's red.
const isRed = (hex: string | null) => {
  if (!hex) return false;
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return r! > 180 && g! < 90 && b! < 90;
};

const isGreen = (hex: string | null) => {
  if (!hex) return false;
  const [r, g, b] = [1, 3, 5].map((at) => parseInt(hex.slice(at, at + 2), 16));
  return g! > 100 && r! < 90 && b! < 90;
};

const latestCall = () => calls.latestCall();
// What the peer hears, counted from a mark.
const peer = peerAudio(latestCall);

it("Accept in the toast gets two-way audio, Mute silences the microphone until Unmute, Hang up releases microphone and speaker", async () => {
  await calls.ringAndAccept({ ringId: "ring-shell-audio", callerName: "Ada Lovell", callerNumber: "+15550100202" });

  // The peer hears the sine microphone.
  const heard = await waitFor(
    async () => {
      const call = await latestCall();
      return call?.audio && call.audio.nonSilentFrames > 100 ? call : null;
    },
    "the peer to hear the microphone",
    { timeoutMs: 45_000, intervalMs: 250 },
  );
  expect(heard.ice_connected).toBe(true);
  expect(await pulse.recordingStreams()).toBe(1);

  // The speaker plays the peer's tone.
  await waitFor(async () => (await pulse.speakerRms(500)) > 0.02, "the speaker to play the peer's tone", {
    timeoutMs: 20_000,
    intervalMs: 100,
  });
  await screenshot(mainWindow, "shell-call-connected");
  await clickAt(mainWindow, HIDE_KEYPAD_AT.x, HIDE_KEYPAD_AT.y);
  const width = (await windowInfo(mainWindow))!.width;
  // The button's rim, beside its white glyph.
  await waitFor(async () => isRed(await pixelAt(mainWindow, HANG_UP_AT.x - 12, HANG_UP_AT.y, width)), "the call controls");
  await screenshot(mainWindow, "shell-call-controls");

  // Mute gives the peer silence; Unmute the microphone again.
  await clickAt(mainWindow, MUTE_AT.x, MUTE_AT.y);
  await waitFor(() => peer.quietFor(50), "the peer to hear silence", { timeoutMs: 20_000, intervalMs: 250 });
  await screenshot(mainWindow, "shell-call-muted");
  await clickAt(mainWindow, MUTE_AT.x, MUTE_AT.y);
  await waitFor(() => peer.heardFor(50), "the peer to hear the microphone again", { timeoutMs: 20_000, intervalMs: 250 });

  // Hang up: the leg closes and lets the microphone and the speaker go.
  await clickAt(mainWindow, HANG_UP_AT.x, HANG_UP_AT.y);
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  await waitFor(async () => (await pulse.callPlaybackStreams()) === 0, "the speaker to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  expect((await latestCall())?.frames.map((f) => f.type)).toContain("end_call");
  expect(program.running()).toBe(true);
});

it("a dropped call socket resumes with the audio going on; the far end's error and end release the microphone", async () => {
  // The toast is for a ring while the main window is away.
  if (await isMapped(mainWindow)) {
    await minimize(mainWindow);
    await waitFor(async () => !(await isMapped(mainWindow)), "the main window to be minimised");
  }
  await calls.ringAndAccept({ ringId: "ring-shell-audio-2", callerName: "Alan Tolland", callerNumber: "+15550100203" });
  await waitFor(async () => (await latestCall())?.ring_id === "ring-shell-audio-2", "the second call");
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the microphone", { timeoutMs: 45_000, intervalMs: 250 });

  // The socket drops and resumes: the media leg was never touched.
  await control.callAct({ action: "drop", resume: true });
  await waitFor(() => peer.heardFor(100), "the peer to hear the microphone after the resume", { timeoutMs: 30_000, intervalMs: 250 });
  expect(await pulse.recordingStreams()).toBe(1);

  // The far end errs (the call shows its error, nothing is torn down), then ends: the leg closes.
  await control.callAct({ action: "error" });
  await control.callAct({ action: "end" });
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  await waitFor(async () => (await pulse.callPlaybackStreams()) === 0, "the speaker to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  expect(program.running()).toBe(true);
});

it("dialling out from the dialer gets two-way audio, and Hang up releases the microphone", async () => {
  await makeActive(mainWindow);
  const width = (await windowInfo(mainWindow))!.width;
  // mod+d opens the dialer once the last call's window has gone.
  await sayingPagesStack(program.pid, () =>
    waitFor(
      async () => {
        if (isGreen(await pixelAt(mainWindow, DIAL_AT.x - 16, DIAL_AT.y, width))) return true;
        await pressKey("ctrl+d");
        return false;
      },
      "the dialer",
      { timeoutMs: 30_000, intervalMs: 2_000 },
    ),
  ).catch(async (error) => {
    await screenshot(mainWindow, "shell-dialer-not-open");
    throw error;
  });
  await typeText("+15550100299");
  // The keys reach the page after the typing tool returns: a Call pressed
  // before the last digit would dial a number that isn't whole.
  await steadyPicture(mainWindow);
  await screenshot(mainWindow, "shell-dialer-typed");
  await clickAt(mainWindow, DIAL_AT.x, DIAL_AT.y);
  await waitFor(async () => (await latestCall())?.frames.some((f) => f.type === "make_outbound_call"), "the placed call", {
    timeoutMs: 20_000,
  }).catch(async (error) => {
    await screenshot(mainWindow, "shell-dialer-not-placed");
    throw error;
  });
  peer.reset();
  await waitFor(() => peer.heardFor(100), "the peer to hear the microphone", { timeoutMs: 45_000, intervalMs: 250 });
  await waitFor(async () => (await pulse.speakerRms(500)) > 0.02, "the speaker to play the peer's tone", {
    timeoutMs: 20_000,
    intervalMs: 100,
  });
  await screenshot(mainWindow, "shell-call-dialled");

  // The call window opens on its keypad, Hang up below it.
  await clickAt(mainWindow, KEYPAD_HANG_UP_AT.x, KEYPAD_HANG_UP_AT.y);
  await waitFor(async () => (await pulse.recordingStreams()) === 0, "the microphone to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  await waitFor(async () => (await pulse.callPlaybackStreams()) === 0, "the speaker to be released", {
    timeoutMs: 10_000,
    intervalMs: 100,
  });
  expect((await latestCall())?.frames.map((f) => f.type)).toContain("end_call");
});
