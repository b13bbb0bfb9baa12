import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { captureConsole, FakeLeg } from "../testing/fakes";
import { LegController } from "./legController";

let consoleLines: string[];
beforeEach(() => {
  consoleLines = captureConsole();
});
afterEach(() => vi.restoreAllMocks());

function setup({ runnerId = "r1" as string | null, connected = true, muted = false } = {}) {
  let over = false;
  const sent: unknown[] = [];
  const fail = vi.fn();
  const legs: FakeLeg[] = [];
  const noHandlers = { onIceCandidate() {}, onRemoteStream() {}, onConnectionStateChange() {}, onOutputStalled() {}, onError() {} };
  const controller = new LegController({
    createLeg: () => {
      const leg = new FakeLeg(noHandlers, "c1");
      legs.push(leg);
      return leg;
    },
    isOver: () => over,
    runnerId: () => runnerId,
    isMuted: () => muted,
    sendIfConnected: (m) => (connected ? (sent.push(m), true) : false),
    publishLocalStream: vi.fn(),
    fail,
  });
  return { controller, sent, fail, legs, end: () => (over = true) };
}

describe("the leg controller", () => {
  it("waits for call_progress before offering, and offers once", async () => {
    const env = setup();
    env.controller.setLeg();
    await env.controller.startAudio();
    expect(env.sent).toEqual([]);
    env.controller.open([]);
    await env.controller.startAudio();
    await env.controller.startAudio();
    expect(env.sent).toEqual([{ type: "offer", sdp: "v=0 offer", runner_id: "r1" }]);
    expect(consoleLines.some((l) => l.includes("Call audio already under way, skipping"))).toBe(true);
  });

  it.each([
    ["NotReadableError", "mic_busy"],
    ["TypeError", "offer_error"],
  ])("an offer failing with %s fails the call with %s", async (name, code) => {
    const env = setup();
    env.controller.setLeg();
    env.controller.open([]);
    env.legs[0]!.offerError = Object.assign(new Error("nope"), { name });
    await env.controller.startAudio();
    expect(env.fail).toHaveBeenCalledWith(expect.objectContaining({ code }));
  });

  it.each([
    ["fresh", undefined],
    ["prepared", "prepared"],
  ])("a %s leg that mutes by itself takes the call's mute once its microphone is on", async (_name, source) => {
    const env = setup({ muted: true });
    const setMuted = vi.fn();
    if (source) {
      const prepared = new FakeLeg({ onIceCandidate() {}, onRemoteStream() {}, onConnectionStateChange() {}, onOutputStalled() {}, onError() {} }, "c1");
      env.controller.setLeg(Object.assign(prepared, { setMuted }));
    } else {
      env.controller.setLeg();
      Object.assign(env.legs[0]!, { setMuted });
      env.controller.open([]);
    }
    await env.controller.startAudio();
    expect(setMuted).toHaveBeenCalledWith(true);
  });

  it("ignores an answer after the call ended", async () => {
    const env = setup();
    env.controller.setLeg();
    env.end();
    await env.controller.acceptAnswer("v=0");
    expect(env.legs[0]!.calls).toEqual([]);
    expect(consoleLines.some((l) => l.includes("Ignoring answer - call has already ended"))).toBe(true);
  });

  it("needs a runner id and a leg", async () => {
    const env = setup({ runnerId: null });
    env.controller.setLeg();
    env.controller.open([]);
    await env.controller.startAudio();
    expect(env.fail).toHaveBeenCalledWith({ code: "offer_error", title: "Call Error", detail: "runner_id is required to send offer" });
    const none = setup();
    await none.controller.acceptAnswer("v=0");
    expect(none.fail).toHaveBeenCalledWith(expect.objectContaining({ code: "answer_error", detail: "Call leg not created" }));
  });

  it("warns when the offer cannot be sent", async () => {
    const env = setup({ connected: false });
    env.controller.setLeg();
    env.controller.open([]);
    await env.controller.startAudio();
    expect(consoleLines.some((l) => l.includes("WebSocket not connected, cannot send offer"))).toBe(true);
  });
});
