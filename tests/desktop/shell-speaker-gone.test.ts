// A speaker unplugged during a call in the real program: the sound server
// moves the call's playback to the speaker left, and the call goes on with
// two-way audio instead of failing (only a failure the pipeline cannot get
// over ends a call). A private PulseAudio daemon gives the program a sine
// microphone and two null-sink speakers; the stand-in's WebRTC peer answers
// a ring accepted in the toast with a tone.
import { expect, it } from "vitest";
import {
  peerAudio,
  screenshot,
  startCallProgram,
  waitFor,
  type CallProgram,
  type PeerAudio,
} from "./harness";
import { callProgramPerTry } from "./harness/program-per-try";
import { pulseSinks, type PulseSinks } from "./harness/pulse-sinks";

const HEADSET = "call_headset";

let calls: CallProgram;
let sinks: PulseSinks;
let headset: string;
let peer: PeerAudio;

callProgramPerTry(
  () =>
    startCallProgram({}, async (pulse) => {
      sinks = pulseSinks(pulse);
      // The headset is the default speaker when the call starts.
      headset = await sinks.plug(HEADSET);
    }),
  (started) => {
    calls = started;
    peer = peerAudio(calls.latestCall);
  },
);

it("a speaker unplugged during a call leaves the call going on the speaker left", async () => {
  const { pulse, program, mainWindow } = calls;
  await calls.ringAndAccept({ ringId: "ring-speaker-gone", callerName: "Ada Lovell", callerNumber: "+15550100202" });
  await waitFor(() => peer.heardFor(100), "the peer to hear the microphone", { timeoutMs: 45_000, intervalMs: 250 });
  await waitFor(async () => (await sinks.sinkRms(HEADSET, 500)) > 0.02, "the headset to play the peer's tone", {
    timeoutMs: 20_000,
    intervalMs: 100,
  });

  await sinks.unplug(headset);
  // The tone moves to the speaker left, and the peer still hears the microphone.
  await waitFor(async () => (await pulse.speakerRms(500)) > 0.02, "the speaker left to play the peer's tone", {
    timeoutMs: 20_000,
    intervalMs: 100,
  });
  await waitFor(() => peer.heardFor(100), "the peer to hear the microphone after the unplug", { timeoutMs: 30_000, intervalMs: 250 });
  const call = await calls.latestCall();
  expect(call?.ended_by ?? null).toBeNull();
  expect(call?.frames.map((f) => f.type)).not.toContain("end_call");
  expect(await pulse.recordingStreams()).toBe(1);
  expect(await pulse.callPlaybackStreams()).toBe(1);
  await screenshot(mainWindow, "shell-speaker-gone");
  expect(program.running()).toBe(true);
});
