// A call in the real program ends with the main window's page: during a
// connected call on the shell's native leg (private PulseAudio daemon, the
// stand-in's WebRTC peer), Logout, the service's refusal of the session
// (close 4002, after which the page goes to the sign-in page) and a reload
// of the page each release the program's microphone and speaker streams and
// end the call at the stand-in, within moments.
import { afterEach, expect, it } from "vitest";
import { screenshot, startCallProgram, waitFor, type CallProgram } from "./harness";
import { clickButtonThroughInspector, freePort, inspectorEnv, reloadPageThroughInspector } from "./harness/inspector";

const MAIN_PAGE = "quillmere://localhost/";
const TOAST_PAGE = "incoming-call";
// How long the release may take on a busy machine before the case fails;
// the time it took is printed.
const RELEASE_LIMIT_MS = 10_000;
// Each case starts the program afresh (a sign-out leaves it signed out).

let calls: CallProgram | undefined;
afterEach(async () => {
  await calls?.stop();
  calls = undefined;
});

interface Case {
  name: string;
  /** Takes the page away; `inspector` is the web engine's inspector port. */
  act(calls: CallProgram, inspector: number): Promise<void>;
}

const cases: Case[] = [
  {
    name: "Logout",
    // The sidebar's "Logout", pressed in the page itself: a pointer click
    // there during a call does not reach it under Xvfb.
    act: (_calls, inspector) => clickButtonThroughInspector(inspector, MAIN_PAGE, TOAST_PAGE, "Logout"),
  },
  {
    name: "the service's refusal of the session (4002)",
    act: ({ control }) => control.closeSockets(4002, "auth_failed"),
  },
  {
    name: "a reload of the main page",
    act: (_calls, inspector) => reloadPageThroughInspector(inspector, MAIN_PAGE, TOAST_PAGE),
  },
];

it.each(cases)("$name during a connected call releases the microphone and the speaker and ends the call", async ({ name, act }) => {
  const inspector = await freePort();
  calls = await startCallProgram({}, undefined, inspectorEnv(inspector));
  const { pulse, program, mainWindow } = calls;
  await calls.ringAndAccept({ ringId: "ring-page-gone", callerName: "Ada Lovell", callerNumber: "+15550100202" });
  await waitFor(
    async () => {
      const call = await calls!.latestCall();
      return call?.state === "connected" && call.audio && call.audio.nonSilentFrames > 100;
    },
    "the peer to hear the microphone",
    { timeoutMs: 45_000, intervalMs: 250 },
  );
  await waitFor(async () => (await pulse.callPlaybackStreams()) === 1, "the call's speaker stream", { timeoutMs: 20_000 });
  expect(await pulse.recordingStreams()).toBe(1);
  await screenshot(mainWindow, `page-gone-${cases.findIndex((c) => c.name === name)}-connected`);

  const started = Date.now();
  await act(calls, inspector);
  const left = await waitFor(
    async () => {
      const [recording, playing, call] = await Promise.all([pulse.recordingStreams(), pulse.callPlaybackStreams(), calls!.latestCall()]);
      return recording === 0 && playing === 0 && call?.state !== "connected" ? { call, ms: Date.now() - started } : null;
    },
    "the microphone and speaker released and the call ended",
    { timeoutMs: RELEASE_LIMIT_MS, intervalMs: 100 },
  ).catch(async (error) => {
    const call = await calls!.latestCall();
    console.log(`${name}: after ${Date.now() - started} ms: recording ${await pulse.recordingStreams()}, playing ${await pulse.callPlaybackStreams()}, call ${call?.state} (${call?.ended_by})`);
    await screenshot(mainWindow, `page-gone-${cases.findIndex((c) => c.name === name)}-left`);
    throw error;
  });
  console.log(`${name}: microphone and speaker released and the call ended after ${left.ms} ms`);
  expect(left.call?.frames.map((f) => f.type)).toContain("end_call");
  expect(program.running()).toBe(true);
}, 240_000);
