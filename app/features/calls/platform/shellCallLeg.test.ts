import { describe, expect, it, vi } from "vitest";
import type { ActiveCallHooks } from "../audio/audioDevices";
import type { LegHandlers } from "../engine/types";
import { createShellCallLeg } from "./shellCallLeg";
import { createShellPlatform } from "./shellPlatform";
import { fakeBridge } from "../testing/fakeShellBridge";

function handlers(): LegHandlers & {
  [K in keyof LegHandlers]: ReturnType<typeof vi.fn>;
} {
  return {
    onIceCandidate: vi.fn(),
    onRemoteStream: vi.fn(),
    onConnectionStateChange: vi.fn(),
    onOutputStalled: vi.fn(),
    onError: vi.fn(),
    onLocalStreamReplaced: vi.fn(),
  } as never;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const SDP = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n";

describe("the shell's call leg", () => {
  it("opens, offers with the microphone, and sends the far end's candidates once the shell has its answer", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const h = handlers();
    const leg = createShellCallLeg(h, "call-1", fake.bridge, {
      micDevice: () => "mic-b",
    });
    leg.open([{ urls: "stun:127.0.0.1:3478" }]);
    const offer = leg.createOffer();
    await flush();
    expect(fake.calls[0]).toEqual({
      command: "call_leg_open",
      args: { callId: "call-1", iceServers: [{ urls: "stun:127.0.0.1:3478" }] },
    });
    expect(fake.calls[1]).toEqual({
      command: "call_leg_create_offer",
      args: { legId: "leg-1", mic: true, deviceId: "mic-b" },
    });
    fake.leg({ event: "offer", sdp: SDP });
    await expect(offer).resolves.toEqual({ sdp: SDP });

    // Before the answer the shell's leg has no remote description: kept.
    await leg.addIceCandidate('{"candidate":"candidate:1 1 udp 1 10.77.0.2 5000 typ host","sdpMLineIndex":0}');
    expect(fake.commands()).not.toContain("call_leg_add_ice_candidate");
    let applied = false;
    const answer = leg.setRemoteDescription(SDP, "answer").then(() => (applied = true));
    await flush();
    // The answer is with the shell but not applied yet: the kept candidate
    // goes, and so does a new one, without waiting for "answer-applied".
    await leg.addIceCandidate('{"candidate":"candidate:2 1 udp 1 10.77.0.2 5002 typ host","sdpMLineIndex":0}');
    await flush();
    expect(applied).toBe(false);
    expect(fake.calls.slice(2).map((c) => c.command)).toEqual([
      "call_leg_set_remote_description",
      "call_leg_add_ice_candidate",
      "call_leg_add_ice_candidate",
    ]);
    expect(fake.calls[3]!.args.candidate).toContain("candidate:1 1 udp");
    expect(fake.calls[4]!.args.candidate).toContain("candidate:2 1 udp");
    fake.leg({ event: "answer-applied" });
    await answer;
    expect(applied).toBe(true);
  });

  it("keeps candidates again after the shell refuses the answer, and sends them with the next one", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.open([]);
    const offer = leg.createOffer();
    await flush();
    fake.leg({ event: "offer", sdp: SDP });
    await offer;

    const refused = leg.setRemoteDescription(SDP, "answer");
    await flush();
    fake.leg({ event: "answer-failed", detail: "The far end's answer was refused" });
    await expect(refused).rejects.toThrow("The far end's answer was refused");
    await leg.addIceCandidate('{"candidate":"candidate:3 1 udp 1 10.77.0.2 5003 typ host","sdpMLineIndex":0}');
    expect(fake.commands().filter((c) => c === "call_leg_add_ice_candidate")).toHaveLength(0);

    const answer = leg.setRemoteDescription(SDP, "answer");
    await flush();
    expect(fake.commands().slice(-1)).toEqual(["call_leg_add_ice_candidate"]);
    fake.leg({ event: "answer-applied" });
    await answer;
  });

  it("keeps candidates while the shell refuses the answer's command", async () => {
    const fake = fakeBridge({
      call_leg_open: () => ({ legId: "leg-1" }),
      call_leg_set_remote_description: () => {
        throw new Error("invalid args `sdp` for command `call_leg_set_remote_description`: the session description has no audio section");
      },
    });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.open([]);
    await leg.addIceCandidate('{"candidate":"candidate:4 1 udp 1 10.77.0.2 5004 typ host","sdpMLineIndex":0}');
    await expect(leg.setRemoteDescription("v=0\r\n", "answer")).rejects.toThrow("no audio section");
    await flush();
    expect(fake.commands()).not.toContain("call_leg_add_ice_candidate");
  });

  it("hands the shell's events to the engine's handlers, and only its own leg's", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const h = handlers();
    const leg = createShellCallLeg(h, "call-1", fake.bridge);
    // An event that comes before the leg knows its id is kept for it.
    fake.leg({ event: "connection-state", state: "new" });
    leg.open([]);
    await flush();
    fake.leg({
      event: "ice-candidate",
      candidate: '{"candidate":"candidate:9","sdpMLineIndex":0,"sdpMid":"audio0"}',
    });
    fake.leg({ event: "connection-state", state: "connected" });
    fake.leg({ legId: "leg-2", event: "connection-state", state: "failed" });
    fake.leg({ event: "remote-audio", playing: false });
    fake.leg({ event: "remote-audio", playing: true });
    fake.leg({ event: "remote-audio", playing: false });
    expect(h.onConnectionStateChange.mock.calls).toEqual([["new"], ["connected"]]);
    expect(h.onIceCandidate).toHaveBeenCalledTimes(1);
    expect(h.onIceCandidate.mock.calls[0]![0].toJSON()).toEqual({
      candidate: "candidate:9",
      sdpMLineIndex: 0,
      sdpMid: "audio0",
    });
    // Stalled only after it had played.
    expect(h.onOutputStalled).toHaveBeenCalledTimes(1);
  });

  it.each([
    ["mic_blocked", "mic_blocked"],
    ["mic_busy", "mic_busy"],
    ["mic_unavailable", "mic_unavailable"],
    ["ice_failed", "webrtc_failed"],
    ["media_failed", "media_failed"],
    // A failure the page does not know by name still fails the call.
    ["decoder_gone", "media_failed"],
  ])("an error %s during the call reaches the engine as %s", async (code, engineCode) => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const h = handlers();
    const leg = createShellCallLeg(h, "call-1", fake.bridge);
    leg.open([]);
    await flush();
    fake.leg({ event: "error", code, detail: "x" });
    expect(h.onError).toHaveBeenCalledWith(expect.objectContaining({ code: engineCode }));
  });

  it("a microphone failure while the offer is made fails the offer as that microphone failure", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const h = handlers();
    const leg = createShellCallLeg(h, "call-1", fake.bridge);
    leg.open([]);
    const offer = leg.createOffer();
    await flush();
    fake.leg({
      event: "error",
      code: "mic_busy",
      detail: "The microphone could not be used",
    });
    await expect(offer).rejects.toMatchObject({ name: "NotReadableError" });
    expect(h.onError).not.toHaveBeenCalled();
  });

  it("a refused command or a failed offer rejects the step; a failed open is a leg failure", async () => {
    const fake = fakeBridge({
      call_leg_open: () => ({ legId: "leg-1" }),
      call_leg_set_remote_description: () => {
        throw new Error("the call leg takes an answer only after its offer (open)");
      },
    });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.open([]);
    await expect(leg.setRemoteDescription(SDP)).rejects.toThrow("only after its offer");
    const offer = leg.createOffer({ mic: false });
    await flush();
    expect(fake.calls.at(-1)?.args).toEqual({
      legId: "leg-1",
      mic: false,
      deviceId: null,
    });
    fake.leg({
      event: "offer-failed",
      detail: "The call's offer could not be made",
    });
    await expect(offer).rejects.toThrow("could not be made");

    for (const refusal of [
      "calls are not available: media elements missing",
      "too many call legs: 4 are open or being built, close one before opening another",
    ]) {
      const failing = fakeBridge({
        call_leg_open: () => {
          throw new Error(refusal);
        },
      });
      const h = handlers();
      const refused = createShellCallLeg(h, "call-2", failing.bridge);
      refused.open([]);
      // What waits for the leg fails with the shell's words instead of waiting on.
      await expect(refused.createOffer()).rejects.toThrow(refusal);
      expect(h.onError).toHaveBeenCalledWith({ code: "webrtc_init_error", title: "Call Error", detail: refusal });
      expect(failing.commands()).toEqual(["call_leg_open"]);
    }
  });

  it("keeps the call's mute across microphone swaps and applies one set before it opened", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.setMuted(true);
    leg.open([]);
    await flush();
    expect(fake.calls[1]).toEqual({
      command: "call_leg_set_muted",
      args: { legId: "leg-1", muted: true },
    });
    await leg.setInputDevice("mic-b");
    leg.setMuted(false);
    await leg.setOutputDevice(null);
    await flush();
    expect(fake.calls.slice(2)).toEqual([
      {
        command: "call_leg_attach_mic",
        args: { legId: "leg-1", deviceId: "mic-b" },
      },
      { command: "call_leg_set_muted", args: { legId: "leg-1", muted: false } },
      {
        command: "call_leg_set_output",
        args: { legId: "leg-1", deviceId: null },
      },
    ]);
    expect(leg.getLocalStream()).toBeNull();
  });

  it("holds the far end back in the shell when told, before or after it opened, and lets it play again", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.holdFarEnd(true);
    leg.open([]);
    await flush();
    leg.holdFarEnd(true);
    leg.holdFarEnd(false);
    await flush();
    expect(fake.calls.slice(1)).toEqual([
      { command: "call_leg_hold_far_end", args: { legId: "leg-1", held: true } },
      { command: "call_leg_hold_far_end", args: { legId: "leg-1", held: false } },
    ]);
  });

  it("never tells the shell of the far end unless held", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.holdFarEnd(false);
    leg.open([]);
    await flush();
    expect(fake.commands()).toEqual(["call_leg_open"]);
  });

  it("gives the shell the preferences' processing switches with the microphone and when they change", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    let prefs = { micId: null, noiseSuppression: false, echoCancellation: true, autoGainControl: true };
    let hooks: ActiveCallHooks | null = null;
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge, {
      micDevice: () => "mic-a",
      processing: () => prefs,
      isListed: () => true,
      devices: { registerActive: (h) => void (hooks = h), clearActive: vi.fn() },
    });
    leg.open([]);
    void leg.createOffer();
    await flush();
    // The shell builds the leg with the switches, and the offer carries them too.
    expect(fake.calls[0]).toEqual({
      command: "call_leg_open",
      args: { callId: "call-1", iceServers: [], processing: { noiseSuppression: false, echoCancellation: true, autoGainControl: true } },
    });
    // Only the three switches travel, whatever else the preferences hold.
    expect(fake.calls.find((c) => c.command === "call_leg_create_offer")?.args).toEqual({
      legId: "leg-1",
      mic: true,
      deviceId: "mic-a",
      processing: { noiseSuppression: false, echoCancellation: true, autoGainControl: true },
    });
    fake.leg({ event: "mic", attached: true });
    expect(hooks).not.toBeNull();
    const sent = () => fake.calls.slice(2);
    const constraints = (ns: boolean, ec: boolean, ag: boolean, deviceId?: string): MediaTrackConstraints => ({
      noiseSuppression: ns,
      echoCancellation: ec,
      autoGainControl: ag,
      ...(deviceId && { deviceId: { exact: deviceId } }),
    });
    // The manager's input update after a switch: the same microphone, new switches.
    await hooks!.applyInputConstraints(constraints(false, false, true, "mic-a"));
    // The same switches again change nothing in the shell.
    await hooks!.applyInputConstraints(constraints(false, false, true, "mic-a"));
    // Another microphone takes the switches with it: no second command.
    await hooks!.applyInputConstraints(constraints(true, false, false, "mic-b"));
    // Constraints in their object form count as well; a missing switch is on.
    await hooks!.applyInputConstraints({ deviceId: { exact: "mic-b" }, noiseSuppression: { exact: true }, echoCancellation: { ideal: false } });
    expect(sent()).toEqual([
      {
        command: "call_leg_set_processing",
        args: { legId: "leg-1", processing: { noiseSuppression: false, echoCancellation: false, autoGainControl: true } },
      },
      {
        command: "call_leg_attach_mic",
        args: { legId: "leg-1", deviceId: "mic-b", processing: { noiseSuppression: true, echoCancellation: false, autoGainControl: false } },
      },
      {
        command: "call_leg_set_processing",
        args: { legId: "leg-1", processing: { noiseSuppression: true, echoCancellation: false, autoGainControl: true } },
      },
    ]);
    // A microphone attached later (the answered ring's path) takes the preferences as they are now.
    prefs = { ...prefs, noiseSuppression: true, autoGainControl: false };
    await leg.attachMic();
    expect(fake.calls.at(-1)).toEqual({
      command: "call_leg_attach_mic",
      args: { legId: "leg-1", deviceId: "mic-a", processing: { noiseSuppression: true, echoCancellation: true, autoGainControl: false } },
    });
  });

  it("a switch the shell refuses fails the manager's update and is tried again on the next", async () => {
    let refuse = true;
    const fake = fakeBridge({
      call_leg_open: () => ({ legId: "leg-1" }),
      call_leg_set_processing: () => {
        if (refuse) throw new Error("no open call leg leg-1");
        return null;
      },
    });
    let hooks: ActiveCallHooks | null = null;
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge, {
      devices: { registerActive: (h) => void (hooks = h), clearActive: vi.fn() },
    });
    leg.open([]);
    void leg.createOffer();
    await flush();
    fake.leg({ event: "mic", attached: true });
    const off = { noiseSuppression: false, echoCancellation: false, autoGainControl: false };
    await expect(hooks!.applyInputConstraints(off)).rejects.toThrow("no open call leg leg-1");
    refuse = false;
    await hooks!.applyInputConstraints(off);
    expect(fake.commands().filter((c) => c === "call_leg_set_processing")).toHaveLength(2);
  });

  it("closing ends the leg in the shell, rejects what waits, and hears nothing more", async () => {
    const fake = fakeBridge({ call_leg_open: () => ({ legId: "leg-1" }) });
    const h = handlers();
    const leg = createShellCallLeg(h, "call-1", fake.bridge);
    leg.open([]);
    const offer = leg.createOffer();
    await flush();
    leg.close();
    leg.close();
    await expect(offer).rejects.toThrow("closed");
    fake.leg({ event: "connection-state", state: "closed" });
    expect(h.onConnectionStateChange).not.toHaveBeenCalled();
    expect(fake.commands().filter((c) => c === "call_leg_close")).toEqual(["call_leg_close"]);
    expect(fake.listeners.get("call-leg")?.size).toBe(0);
  });

  it("a leg closed while it opened is closed in the shell as soon as its id is known", async () => {
    let answer: (value: { legId: string }) => void = () => undefined;
    const fake = fakeBridge({
      call_leg_open: () => new Promise((resolve) => (answer = resolve)),
    });
    const leg = createShellCallLeg(handlers(), "call-1", fake.bridge);
    leg.open([]);
    leg.close();
    answer({ legId: "leg-7" });
    await flush();
    expect(fake.calls.at(-1)).toEqual({
      command: "call_leg_close",
      args: { legId: "leg-7" },
    });
  });
});

describe("the shell's platform", () => {
  it("can call until the shell says it cannot, then never", async () => {
    const fake = fakeBridge({
      call_support: () => ({ available: false, missing: ["webrtcbin"] }),
    });
    const platform = createShellPlatform(vi.fn(), fake.bridge);
    expect(platform.canCall?.()).toBe(true);
    await expect(platform.ready).resolves.toBe(false);
    expect(platform.canCall?.()).toBe(false);
  });

  it("a shell that does not answer cannot call", async () => {
    const fake = fakeBridge({
      call_support: () => {
        throw new Error("Command call_support not found");
      },
    });
    const platform = createShellPlatform(vi.fn(), fake.bridge);
    await platform.ready;
    expect(platform.canCall?.()).toBe(false);
  });

  it("the microphone check finds the shell's microphones; legs use only devices the shell lists", async () => {
    let devices = [
      {
        deviceId: "spk",
        label: "Speakers",
        kind: "audiooutput",
        isDefault: true,
      },
    ];
    const fake = fakeBridge({
      call_support: () => ({ available: true, missing: [] }),
      call_devices: () => devices,
      call_leg_open: () => ({ legId: "leg-1" }),
    });
    const platform = createShellPlatform(vi.fn(), fake.bridge, {
      micDevice: () => "webkit-hashed-id",
      speakerDevice: () => "spk",
    });
    await platform.ready;
    await expect(platform.mic.request()).resolves.toMatchObject({
      code: "mic_missing",
    });
    devices = [...devices, { deviceId: "mic", label: "Desk", kind: "audioinput", isDefault: true }];
    await expect(platform.mic.request()).resolves.toBeNull();

    const leg = platform.createCallLeg(handlers(), "call-1");
    leg.open([]);
    void leg.createOffer();
    await flush();
    expect(fake.calls.find((c) => c.command === "call_leg_set_output")?.args).toEqual({ legId: "leg-1", deviceId: "spk" });
    expect(fake.calls.find((c) => c.command === "call_leg_create_offer")?.args).toEqual({ legId: "leg-1", mic: true, deviceId: null });
  });
});

describe("the page's calling platform", () => {
  it.each([
    [true, false, true],
    [true, true, false],
    [false, false, false],
    [false, true, false],
  ])("in a shell %s with peer connections %s uses the shell's legs: %s", async (inShell, peers, expected) => {
    const { usesShellLegs } = await import("./pagePlatform");
    expect(usesShellLegs(inShell, peers)).toBe(expected);
  });
});

describe("whether the shell can carry calls", () => {
  it.each([
    { name: "it says it can", reply: { available: true, missing: [] }, can: true },
    { name: "it lacks the media elements", reply: { available: false, missing: ["webrtcbin"] }, can: false },
    { name: "no answer at all (a shell without the command)", reply: null, can: false },
    { name: "an answer of another shape", reply: { ok: true }, can: false },
  ])("$name", async ({ reply, can }) => {
    const fake = fakeBridge({ call_support: () => reply, call_devices: () => [] });
    const platform = createShellPlatform(() => undefined, fake.bridge);
    expect(await platform.ready).toBe(can);
  });
});
