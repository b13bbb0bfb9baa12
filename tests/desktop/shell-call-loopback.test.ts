// A leg told to gather on this computer's loopback (QUILLMERE_CALL_ADDRESSES,
// as `make run` sets it for the local stand-in) offers only loopback
// candidates and still carries the call's audio both ways.
import { expect, it } from "vitest";
import { startCallProgram, waitFor, type CallProgram } from "./harness";
import { callProgramPerTry } from "./harness/program-per-try";

let calls: CallProgram;

callProgramPerTry(
  () => startCallProgram({}, undefined, { QUILLMERE_CALL_ADDRESSES: "127.0.0.1" }),
  (started) => (calls = started),
);

/** The address of a candidate frame's candidate line (its fifth field). */
function candidateAddress(frame: { candidate?: string }): string | undefined {
  const line = (JSON.parse(frame.candidate ?? "{}") as { candidate?: string }).candidate ?? "";
  return line.split(" ")[4];
}

it("a call on loopback candidates only: the peer hears the microphone and the speaker plays the peer", async () => {
  await calls.ringAndAccept({ ringId: "ring-shell-loopback", callerName: "Ada Lovell", callerNumber: "+15550100204" });
  const call = await waitFor(
    async () => {
      const latest = await calls.latestCall();
      return latest?.audio && latest.audio.nonSilentFrames > 100 ? latest : null;
    },
    "the peer to hear the microphone",
    { timeoutMs: 45_000, intervalMs: 250 },
  );
  expect(call.ice_connected).toBe(true);
  const offered = call.frames.filter((f) => f.type === "ice_candidate").map(candidateAddress);
  expect(offered.length).toBeGreaterThan(0);
  expect(new Set(offered)).toEqual(new Set(["127.0.0.1"]));
  await waitFor(async () => (await calls.pulse.speakerRms(500)) > 0.02, "the speaker to play the peer's tone", { timeoutMs: 20_000, intervalMs: 100 });
  await calls.control.callAct({ action: "end" });
  await waitFor(async () => (await calls.pulse.recordingStreams()) === 0, "the microphone to be released", { timeoutMs: 10_000, intervalMs: 100 });
});
