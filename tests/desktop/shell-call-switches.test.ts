// A call on the shell's native leg with a microphone processing switch off
// (noise suppression, echo cancellation or auto gain, and all three): the
// leg is built with the switches the audio preferences hold, the call
// connects with audio both ways, and the program keeps running.
import { afterEach, expect, it } from "vitest";
import { lastConnection, startCallProgram, waitFor, type CallProgram } from "./harness";
import { evaluateInPage, freePort, inspectorEnv, reloadPageThroughInspector } from "./harness/inspector";

const MAIN_PAGE = "quillmere://localhost/";
const TOAST_PAGE = "incoming-call";
const AUDIO_PREFS_KEY = "quillmere.audioPrefs";

let calls: CallProgram | undefined;
afterEach(async () => {
  await calls?.stop();
  calls = undefined;
});

const ON = { noiseSuppression: true, echoCancellation: true, autoGainControl: true };
const cases = [
  { name: "noise suppression off", switches: { ...ON, noiseSuppression: false } },
  { name: "echo cancellation off", switches: { ...ON, echoCancellation: false } },
  { name: "auto gain off", switches: { ...ON, autoGainControl: false } },
  { name: "every switch off", switches: { noiseSuppression: false, echoCancellation: false, autoGainControl: false } },
];

it.each(cases)("with $name, an accepted ring connects with audio both ways", async ({ switches }) => {
  const inspector = await freePort();
  calls = await startCallProgram({}, undefined, inspectorEnv(inspector));
  const { control, pulse, program } = calls;

  // The preferences as the Audio settings store them; the page reads them as it starts.
  const before = lastConnection(await control.socketFrames());
  const prefs = JSON.stringify({ micId: null, speakerId: null, ringSound: true, ...switches });
  await evaluateInPage(inspector, MAIN_PAGE, TOAST_PAGE, `localStorage.setItem(${JSON.stringify(AUDIO_PREFS_KEY)}, ${JSON.stringify(prefs)})`);
  await reloadPageThroughInspector(inspector, MAIN_PAGE, TOAST_PAGE);
  await waitFor(
    async () => (await control.socketFrames()).some(({ connection, frame }) => connection > before && frame.type === "history_sync_poll"),
    "the reloaded page's socket to sign in",
    { timeoutMs: 90_000 },
  );
  const stored = await evaluateInPage<string | null>(inspector, MAIN_PAGE, TOAST_PAGE, `localStorage.getItem(${JSON.stringify(AUDIO_PREFS_KEY)})`);
  expect(JSON.parse(stored ?? "null")).toMatchObject(switches);

  await calls.ringAndAccept({ ringId: "ring-switches", callerName: "Ada Lovell", callerNumber: "+15550100202" });
  await waitFor(
    async () => {
      if (!program.running()) throw new Error("the program ended during the call's start");
      const call = await calls!.latestCall();
      return call?.state === "connected" && call.audio && call.audio.nonSilentFrames > 100;
    },
    "the peer to hear the microphone",
    { timeoutMs: 90_000, intervalMs: 250 },
  );
  await waitFor(async () => (await pulse.speakerRms(500)) > 0.02, "the speaker to play the peer's tone", { timeoutMs: 45_000, intervalMs: 250 });
  expect(await pulse.recordingStreams()).toBe(1);
  expect(program.running()).toBe(true);
}, 240_000);
